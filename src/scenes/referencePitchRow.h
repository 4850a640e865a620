#pragma once

// The reference pitch row of the options screen: "Reference pitch" and the pitch of A4 between a
// button that lowers it and one that raises it by 1 Hz (415 to 466 Hz). A change is stored at once;
// the tuner, its listener and every sample played follow it.

#include <memory>
#include <string>

#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/widgets/ScrollView.h"

class ReferencePitchRow {
public:
    static constexpr double HEIGHT = 96;  // units the row takes: its label and its buttons

    // Builds the row into page at y (its label's line), with the page's header offset.
    void build(const std::shared_ptr<platform::ScrollView>& page, double y, double top);
    // Shows the stored reference pitch.
    void show();

    static std::string label(double hz);
    const wtf_02::TextButton& value() const { return *value_; }

private:
    void step(int hz);
    std::shared_ptr<wtf_02::TextButton> value_;
};
