// A simple screen for a tool or page that is not built yet: the page background, a header with the
// screen's name, a short note that it is on its way, and a back button to where it was reached from.

#include <string>
#include <utility>

#include "data/appData.h"
#include "data/settings.h"
#include "modules/initialisation.h"
#include "modules/wtf_02.h"
#include "platform/Scene.h"
#include "scenes/scenes.h"
#include "utils/globals.h"

namespace {

constexpr double NOTE_WIDTH = 0.8;  // of the screen's width
constexpr double NOTE_SIZE = 20;

class PlaceholderScene : public platform::Scene {
public:
    explicit PlaceholderScene(std::string title) : title_(std::move(title)) {}

    void create(const platform::SceneEvent&) override {
        addBackdrop(view(), "about_back");
        addHeaderWithBox(view(), {.text = title_, .asset = "red_blank_swoosh"});
        auto note = wtf_02::text(
            {.type = "text",
             .id = "comingSoon",
             .x = layout::CX,
             .y = layout::CY,
             .parent = &view(),
             .w = NOTE_WIDTH * layout::W,
             .label = "The " + title_ + " screen is on its way in a coming update.\n\nPress back to return.",
             .font = "tableRow",
             .size = NOTE_SIZE,
             .fill = data::CREAM});
        note->setAlign(platform::TextAlign::Center);
        addHeaderButtons(view(), {.back = returnTo},
                         [](const platform::TouchEvent& event) { return GOTO(event); });
    }

private:
    std::string title_;
};

}  // namespace

std::unique_ptr<platform::Scene> makePlaceholderScene(std::string title, std::string returnTo) {
    auto scene = std::make_unique<PlaceholderScene>(std::move(title));
    scene->returnTo = std::move(returnTo);
    return scene;
}
