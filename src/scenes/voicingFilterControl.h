#pragma once

// The chord library's voicing filter: two text buttons, the fret window ("All frets", "Frets 5-10")
// and the largest stretch ("Any stretch", "Stretch 2"), each offering its choices in an alert; the
// choice is stored and applied to the instrument at once. When the filter leaves a chord no
// fingering, a line says so over the board with a button that clears the filter.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "modules/wtf_02/wtf_02_widgets.h"
#include "platform/Scene.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "ukecode/theory/VoicingFilter.h"

// A fret window the filter offers.
struct VoicingWindow {
    const char* label;
    int lowest = 0;
    int highest = ukecode::MusicFunctions::MAX_FRETS;
};
// The choices the filter offers, in the order of the alert's buttons; the first of each is no limit.
inline constexpr std::array<VoicingWindow, 5> VOICING_WINDOWS = {
    {{"All frets"}, {"Frets 0-4", 0, 4}, {"Frets 2-7", 2, 7}, {"Frets 5-10", 5, 10}, {"Frets 7-12", 7, 12}}};
inline constexpr std::array<std::optional<int>, 4> VOICING_SPANS = {std::nullopt, 1, 2, 3};

class VoicingFilterControl {
public:
    using TouchHandler = std::function<bool(const platform::TouchEvent&)>;
    static constexpr const char* WINDOW_ID = "voicingWindow";
    static constexpr const char* SPAN_ID = "voicingSpan";
    static constexpr const char* CLEAR_ID = "clearVoicingFilter";
    static constexpr const char* MESSAGE_ID = "noFingeringMessage";

    // The two buttons at the right of the row at height y, the window above the stretch, and the
    // message with its clear button at height messageY; taps go to onTouch.
    void build(platform::Group& view, double y, double messageY, TouchHandler onTouch);
    // Handles a tap on one of its buttons (true) and calls changed once the filter changed.
    bool touched(const std::string& id, std::function<void()> changed);
    // Shows the instrument's filter on the buttons, and the message for a chord (its name) with no
    // fingering when count is 0 under a filter.
    void show(int count, const std::string& chordName);
    void setHidden(bool hidden);
    bool built() const { return window_ != nullptr; }

    static std::string windowLabel(const std::optional<ukecode::VoicingFilter>& filter);
    static std::string spanLabel(const std::optional<ukecode::VoicingFilter>& filter);
    static std::string emptyMessage(const ukecode::VoicingFilter& filter, const std::string& chordName);

    const platform::Text& message() const { return *message_; }
    const wtf_02::TextButton& clearButton() const { return *clear_; }
    const wtf_02::TextButton& windowButton() const { return *window_; }
    const wtf_02::TextButton& spanButton() const { return *span_; }

private:
    std::shared_ptr<wtf_02::TextButton> window_, span_, clear_;
    std::shared_ptr<platform::Text> message_;
    std::shared_ptr<platform::RoundedRect> card_;
    bool hidden_ = false;
};
