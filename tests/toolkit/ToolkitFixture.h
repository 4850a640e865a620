#pragma once

// A fresh headless app for each toolkit test: engine, layout globals for the device, the default
// language's scaled assets and the font roles. Diagnostic lines are collected in a log file.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/appData.h"
#include "data/settings.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/headless/Harness.h"

class ToolkitTest : public ::testing::Test {
protected:
    // With an output size, the headless frame has that shape and the content is letterboxed into it.
    explicit ToolkitTest(std::string device = "iphone4", int outputWidth = 0, int outputHeight = 0)
        : device_(std::move(device)), outputWidth_(outputWidth), outputHeight_(outputHeight) {}

    void SetUp() override {
        harness_ = std::make_unique<platform::testing::Harness>(platform::testing::HarnessOptions{
            .device = device_, .outputWidth = outputWidth_, .outputHeight = outputHeight_});
        const auto& content = harness_->engine().content();
        settings_globals::computePlatformFlags(
            {.platformName = harness_->engine().device().preset.platformName,
             .environment = harness_->engine().device().preset.environment,
             .model = harness_->engine().device().preset.model,
             .pixelWidth = harness_->engine().device().preset.pixelWidth,
             .pixelHeight = harness_->engine().device().preset.pixelHeight,
             .contentWidth = content.width,
             .contentHeight = content.height});
        settings_globals::computeLayout(content.width, content.height);
        layout::DISPLAY_SCALE = data::loadLanguage("default", layout::W);
        data::buildFontTable();
        platform::setLogDiscarded(false);
        logFile_ = harness_->dataDir() / "toolkit.log";
        ASSERT_TRUE(platform::setLogFile(logFile_.string()));
        view_ = root().make<platform::Group>();
    }

    void TearDown() override {
        (void)platform::setLogFile("");
        view_.reset();
        harness_.reset();
        data::resetWorkingTables();
        settings_globals::resetGlobals();
    }

    platform::testing::Harness& harness() { return *harness_; }
    platform::Engine& engine() { return harness_->engine(); }
    platform::Group& root() { return harness_->engine().stage().root(); }
    // A group of the test's own on the stage, above the scene manager's views.
    platform::Group& view() { return *view_; }

    // Everything logged since the test began.
    std::string logText() const { return platform::readFile(logFile_).value_or(""); }

private:
    std::string device_;
    int outputWidth_, outputHeight_;
    std::unique_ptr<platform::testing::Harness> harness_;
    std::filesystem::path logFile_;
    std::shared_ptr<platform::Group> view_;
};
