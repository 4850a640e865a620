/*
 * Lays out a page by walking the line records once, in order, with a cursor that holds the y where
 * the next item goes. Each record may move the cursor, then place a button, an image, text and a
 * divider, and each of these moves it down by its own height. Page-wide defaults are worked out
 * before the loop, and a line's own font, size and colour override them. The first y and the final
 * cursor are stored on the page at the end, and pageHeight measures from that first y.
 */
#include "modules/wtf_02/wtf_02_richText.h"

#include <algorithm>

#include "data/settings.h"
#include "modules/wtf_02/wtf_02_basic.h"
#include "modules/wtf_02/wtf_02_imageButton.h"

namespace wtf_02 {

namespace {

constexpr double SHADOW_GREY = 0.1;
constexpr double SHADOW_OFFSET = 2;  // units right and down

std::shared_ptr<platform::Rect> makeBar(double width, double height, platform::Color color, double x,
                                        double y) {
    auto bar = std::make_shared<platform::Rect>(width, height);
    bar->setFillColor(color);
    bar->setPosition(x, y);
    return bar;
}

}  // namespace

// Measures the drawn content rather than the cursor, so a tall icon beside a short paragraph
// counts in full even if the cursor ended higher up, while blank space after the last object does
// not count.
double RichText::pageHeight() const {
    if (numChildren() == 0) return 0;
    return std::max(0.0, localBounds().yMax - top_);
}

std::shared_ptr<RichText> richText(const WidgetSpec& specIn, const BuildContext& context) {
    const WidgetSpec spec = withDefaultId(specIn, "richText");
    auto page = std::make_shared<RichText>(spec);

    const double x = relativeXOr(spec.x, 0);
    const double y = relativeYOr(spec.y, 0);
    const double w = relativeXOr(spec.w, layout::W);
    const std::string pageFont = resolveFont(spec.font, normalFont());
    const double fontSize = spec.fontSize.value_or(14);
    const double leading = spec.leading.value_or(0);
    const double lineHeight = spec.lineHeight.value_or(18);
    const platform::Color pageColor = spec.color.empty() ? platform::Color{0, 0, 0, 1} : hexColor(spec.color);

    BuildContext buttonContext;
    buttonContext.callback = context.callback;
    buttonContext.parentView = spec.container.lock();
    // Reached when no container was given and also when the one given no longer exists, since the
    // weak pointer then locks to null.
    if (!buttonContext.parentView) buttonContext.parentView = context.parentView;
    buttonContext.headerOffset = spec.containerYOffset.value_or(context.headerOffset);

    double cursor = y;
    // Starts at the page top, so a popY with no earlier pushY returns there.
    double saved = y;
    double margin = spec.margin.value_or(0);
    // The most recent text, for the render callback.
    double lastX = 0, lastW = 0, lastH = 0;

    for (const LineRecord& line : spec.data) {
        if (line.margin) margin = *line.margin;
        // Saving comes before restoring and spacing after both. To set an icon beside a paragraph,
        // a pushY line at 100 with a button of height 60 leaves the cursor at 160, and popY on the
        // next line puts its text back at 100.
        if (line.pushY) saved = cursor;
        if (line.popY) cursor = saved;
        if (line.spacing) cursor += *line.spacing;

        if (line.button) {
            const InlineButton& record = *line.button;
            WidgetSpec buttonSpec{.type = "imageButton", .id = record.id, .style = record.style};
            buttonSpec.callback = record.callback;
            buttonSpec.eventLogging = record.eventLogging;
            // The button's x is relative to the screen and the page's own x is not added, unlike
            // the text below.
            auto button = makeImageButton(buttonSpec, relativeX(record.x), cursor + record.y, buttonContext);
            if (button) page->insert(button);
            // A button that could not be made still takes up the record's fixed height, so the
            // lines after it keep their place.
            cursor += record.adjustHeight && button ? button->getHeight() : record.height;
            if (record.includeLeading) cursor += leading;
        }

        if (line.image) {
            const InlineImage& record = *line.image;
            WidgetSpec imageSpec = record.image;
            imageSpec.type = "image";
            imageSpec.y = cursor + record.image.y.value_or(0);
            // The page inserts the picture itself, so a parent left in the record's spec must not
            // claim it as well.
            imageSpec.parent = nullptr;
            auto picture = image(imageSpec, buttonContext);
            if (picture) page->insert(picture);
            cursor += record.adjustHeight && picture ? picture->getHeight() : record.height;
            if (record.includeLeading) cursor += leading;
        }

        // A blank line makes no text object and leaves the last text's measurements as they were.
        if (line.text && line.text->empty()) {
            cursor += lineHeight + leading;
        } else if (line.text) {
            const std::string font = resolveFont(line.font, pageFont);
            const double size = line.size.value_or(fontSize);
            double offset = line.xOffs.value_or(0);
            const double anchor = line.anchor.value_or(0);
            const double indent = line.indent.value_or(0);
            double wrapWidth = 0;
            // The offset applies on both sides but the indent only on the left. With w 320, margin
            // 10, xOffs 5 and indent 20, the offset is 15 and the wrap width 320 - 30 - 20 = 270,
            // so the text runs from x + 35 to x + 305. Other anchors ignore the margin.
            if (anchor == 0) {
                offset += margin;
                // A column narrower than one unit still wraps rather than running on as one line.
                wrapWidth = std::max(1.0, w - 2 * offset - indent);
            }

            platform::TextOptions options{
                .text = *line.text, .font = font, .fontSize = size, .width = wrapWidth};
            auto text = std::make_shared<platform::Text>(options);
            const double left = x + offset + indent;
            text->setAnchor(anchor, 0);
            text->setPosition(left, cursor);

            // The text is created first because the highlight needs its measured size, but
            // inserted last so that the highlight and shadow lie behind it. The shadow shares its
            // options and therefore wraps at the same places.
            if (!line.highlight.empty()) {
                auto highlight = std::make_shared<platform::Rect>(text->width(), text->height());
                highlight->setAnchor(anchor, 0);
                highlight->setPosition(left, cursor);
                highlight->setFillColor(hexColor(line.highlight));
                page->insert(highlight);
            }
            if (line.shadow) {
                auto shadow = std::make_shared<platform::Text>(options);
                shadow->setAnchor(anchor, 0);
                shadow->setPosition(left + SHADOW_OFFSET, cursor + SHADOW_OFFSET);
                shadow->setFillColor({SHADOW_GREY, SHADOW_GREY, SHADOW_GREY, 1});
                page->insert(shadow);
            }
            text->setFillColor(line.color.empty() ? pageColor : hexColor(line.color));
            page->insert(text);

            lastX = left;
            lastW = text->width();
            lastH = text->height();
            cursor += text->height() + leading;
        }

        // Comes on top of the page's leading, which the text has already added.
        if (line.leading) cursor += *line.leading;

        if (line.divider) {
            const Divider& divider = *line.divider;
            // The width is used in units as given, without the relative rule, and the bar is
            // centred on the screen whatever the page's x and w.
            const double width = divider.width.value_or(layout::W / 2);
            if (divider.shadow) {
                page->insert(makeBar(width, divider.height, {SHADOW_GREY, SHADOW_GREY, SHADOW_GREY, 1},
                                     layout::CX + SHADOW_OFFSET, cursor + SHADOW_OFFSET));
            }
            page->insert(makeBar(width, divider.height, hexColor(divider.color), layout::CX, cursor));
            cursor += divider.height;
        }

        // The y passed is the cursor below everything on this line, while x, w and h belong to the
        // last non-empty text, perhaps from an earlier line, or are 0 before the first. The page
        // has not had setLayout yet, so its pageHeight is not usable in the callback.
        if (line.callback && spec.renderCallback) {
            spec.renderCallback(RenderRecord{*line.callback, lastX, cursor, lastW, lastH, page.get()});
        }
    }

    page->setLayout(y, cursor);
    finishWidget(page, spec);
    return page;
}

}  // namespace wtf_02
