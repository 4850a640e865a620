#include "scenes/instrumentBadge.h"

#include "data/settings.h"
#include "modules/appGlobals.h"
#include "modules/wtf_02_basic.h"
#include "ukecode/Tunings.h"
#include "ukecode/Uke.h"

namespace {

constexpr double PADDING = 8;                            // design units either side of the text
constexpr double HEIGHT = 20;                            // design units
constexpr platform::Color FILL{0.12, 0.12, 0.14, 0.85};  // the capo's black rubber
constexpr platform::Color LABEL{1.0, 0.96, 0.86, 1};     // cream

}  // namespace

std::string tuningShortName(std::string_view tuning) {
    const std::optional<ukecode::TuningSpec> spec = ukecode::findTuning(tuning);
    if (!spec) return std::string(tuning);
    // "Low G (G3 C4 E4 A4)": the words before the notes.
    const std::string_view display = spec->displayName;
    return std::string(display.substr(0, display.find(" (")));
}

std::string instrumentBadgeText(std::string_view tuning, int capo) {
    std::string text;
    if (!tuning.empty() && tuning != ukecode::STANDARD_TUNING.name) text = tuningShortName(tuning);
    if (capo > 0) text += (text.empty() ? "" : " \u00b7 ") + std::string("Capo ") + std::to_string(capo);
    return text;
}

std::string instrumentBadgeText(const ukecode::Uke& uke) {
    const std::string_view name = uke.getTuningName();
    return instrumentBadgeText(name.empty() ? std::string_view("Custom tuning") : name, uke.getCapo());
}

std::string tunerBadgeText(std::string_view tuning, int capo, double referenceHz) {
    const std::optional<ukecode::TuningSpec> spec = ukecode::findTuning(tuning);
    std::string text = spec ? std::string(spec->displayName) : std::string(tuning);
    if (capo > 0) text += " \u00b7 capo off";
    if (referenceHz != 440) text += " \u00b7 A4 = " + std::to_string(static_cast<int>(referenceHz)) + " Hz";
    return text;
}

void InstrumentBadge::build(platform::Group& parent, double x, double y, bool centred) {
    const double ds = layout::DISPLAY_SCALE;
    left_ = x;
    centred_ = centred;
    group_ = parent.make<platform::Group>();
    group_->setId(ID);
    group_->setY(y);
    pill_ = group_->make<platform::RoundedRect>(HEIGHT * ds, HEIGHT * ds, HEIGHT * ds / 2);
    pill_->setFillColor(FILL);
    label_ = group_->make<platform::Text>("", wtf_02::normalFont(), FONT_SIZE * ds);
    label_->setFillColor(LABEL);
    show();
}

void InstrumentBadge::show() {
    show(MY_UKE ? instrumentBadgeText(*MY_UKE) : std::string());
}

void InstrumentBadge::show(const std::string& text) {
    text_ = text;
    label_->setText(text);
    const double ds = layout::DISPLAY_SCALE;
    const double width = label_->width() + 2 * PADDING * ds;
    pill_->setSize(width, HEIGHT * ds);
    group_->setX(centred_ ? left_ : left_ + width / 2);
    group_->setVisible(!text.empty());
}
