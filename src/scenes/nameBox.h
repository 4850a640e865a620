#pragma once

// The white, black-outlined box with a name in the title font that the practice screens show over
// the board: the chord on show, the tempo, the note just played. The box fits its text.

#include <memory>
#include <string>

#include "platform/Group.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/Tweens.h"

class NameBox {
public:
    static constexpr double FONT_SIZE = 32;
    static constexpr double PADDING = 30;  // units added to the text's width
    static constexpr double OUTLINE = 2;   // units

    // An invisible box inside parent, centred at (x, y) unless anchored otherwise with setBottom.
    NameBox(platform::Group& parent, const std::string& id, double x, double y);
    ~NameBox();
    NameBox(const NameBox&) = delete;
    NameBox& operator=(const NameBox&) = delete;

    // Sets the text and fits the box to it; the visibility stays as it is.
    void setText(const std::string& text);
    const std::string& text() const { return label_->text(); }
    // Moves the box so that its bottom edge lies on y.
    void setBottom(double y);

    // Cancels a running fade and sets the opacity at once.
    void setAlpha(double alpha);
    // Cancels a running fade and starts one to alpha.
    void fadeTo(double alpha, double timeMs, double delayMs = 0);
    double alpha() const { return group_->alpha(); }
    bool isFading() const;

    const std::shared_ptr<platform::Group>& group() const { return group_; }

private:
    double boxHeight() const;

    std::shared_ptr<platform::Group> group_;
    std::shared_ptr<platform::RoundedRect> box_;
    std::shared_ptr<platform::Text> label_;
    platform::TweenHandle fade_;
};
