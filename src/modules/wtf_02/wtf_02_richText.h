#pragma once

// Rich text: a page laid out from a list of line records (wrapped paragraphs, titles, blank lines,
// dividers, inline image buttons and images), with a vertical cursor that lines can save and return
// to, so that an icon can stand beside a paragraph.

#include <memory>

#include "modules/wtf_02/wtf_02_widget.h"

namespace wtf_02 {

class RichText : public WidgetObject<platform::Group> {
public:
    explicit RichText(WidgetSpec spec) : WidgetObject(std::move(spec)) {}

    // Where the cursor ended after the last line.
    double cursor() const { return cursor_; }
    // How far the page's content reaches below the page's top y: the content height of a scroll view
    // that holds the page from its top.
    double pageHeight() const;
    // Where the laid-out page starts (its first line's top) and where its cursor ended; set by
    // richText once the lines are placed.
    void setLayout(double top, double cursor) {
        top_ = top;
        cursor_ = cursor;
    }

private:
    double top_ = 0;
    double cursor_ = 0;
};

// Lays the widget spec's data out: x, y (relative) default 0, 0 (the column's left edge and the first line's
// top); w (relative) default W; margin 0; font the normal font; fontSize 14; leading 0; lineHeight
// 18; color (hex) black; container (else the context's parent view) and containerYOffset (else the
// context's header offset) for inline buttons; renderCallback. Default id "richText".
std::shared_ptr<RichText> richText(const WidgetSpec& spec, const BuildContext& context = {});

}  // namespace wtf_02
