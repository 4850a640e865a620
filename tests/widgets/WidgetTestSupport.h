#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Engine.h"

namespace widget_tests {

// A box that behaves like a touch-capturing button: it takes the focus on "began" and records the
// phase names it receives.
struct PhaseRecorder {
    std::shared_ptr<platform::Rect> box;
    std::vector<std::string> phases;

    PhaseRecorder(platform::Group& parent, double x, double y, double w, double h) {
        box = parent.make<platform::Rect>(w, h);
        box->setAnchor(0, 0);
        box->setPosition(x, y);
        box->setTouchListener([this](const platform::TouchEvent& e) {
            phases.emplace_back(e.phaseName());
            if (e.phase == platform::TouchPhase::Began) platform::engine().stage().setFocus(box, e.id);
            return true;
        });
    }
};

}  // namespace widget_tests
