/*
 * Builds the neck from image slices, strings, dots and markers, shows patterns by switching on
 * dots made in advance, and finds the place under a point. The constructor settles scale, top
 * offset and fret count before build runs, because the position helpers columnX and rowY depend on
 * them. A pattern goes from showPattern or a note variant through showPairs or showTriples to
 * showOneDot, which updates a single place and reports its height for the mean. The members
 * showAlpha_, trackRange_ and moveZonesNow_ act as hidden arguments of showOneDot, so a method
 * that changes them has to put them back before it returns.
 */
#include "ukecode/fretboard/FretboardView.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <utility>

#include "data/appData.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "ukecode/fretboard/PixeloUke.h"
#include "ukecode/theory/PlayerView.h"
#include "ukecode/theory/StringNumbers.h"

namespace ukecode {

namespace geo = fretboard_geometry;

namespace {

constexpr double BARRE_HEIGHT = 26;        // design units: a little narrower than a dot
constexpr double FRET_NUMBER_SIZE = 10;    // design units
constexpr double FRET_NUMBER_WIDTH = 30;   // design units of the label's pill
constexpr double FRET_NUMBER_HEIGHT = 12;  // design units: it fits between the wire and the dots
constexpr platform::Color FRET_NUMBER_PILL{0.1, 0.08, 0.07, 0.85};
// The dots' own colours, so that a bar reads as part of the dots it joins.
constexpr platform::Color BLUE_BARRE{0x2F / 255.0, 0x7F / 255.0, 0xD8 / 255.0, 1};
constexpr platform::Color RED_BARRE{0xD9 / 255.0, 0x40 / 255.0, 0x3A / 255.0, 1};

// A common result for the two tables searched below, with its own copy of the file name.
struct AssetFile {
    std::string file;
    data::Size size;  // units on a 320-wide screen
};

// The loaded asset table when start-up filled it, else the table's own rows.
std::optional<AssetFile> findAssetFile(std::string_view name) {
    if (const data::Asset* asset = data::findAsset(name)) return AssetFile{asset->name, asset->size};
    for (const data::AssetRow& row : data::imageAssetRows())
        if (row.name == name) return AssetFile{std::string(row.file), {row.width, row.height}};
    // A missing asset is logged but does not stop the build: the neck leaves that slice out, and
    // touch zones get zero size.
    platform::log("ERROR - asset " + std::string(name) + " not found");
    return std::nullopt;
}

// Touches that none of the board's parts take go to the screen's handler in content coordinates.
platform::ScrollViewOptions scrollOptions(const FretboardOptions& options, const FretboardView* view) {
    platform::ScrollViewOptions result{
        .id = "fretboard",
        .locked = options.disableScrolling,
        .showScrollBar = false,
    };
    // This runs while the base class is still being constructed, so the view pointer may be stored
    // here but not dereferenced; the listener uses it once a touch arrives. The handler is
    // captured by copy because the options need not outlive the constructor. Without a handler no
    // listener is set.
    if (options.handler) {
        result.listener = [view, handler = options.handler](const platform::TouchEvent& event) {
            const platform::Point p = view->contentPtr()->contentToLocal({event.x, event.y});
            handler(event, p.x, p.y);
        };
    }
    return result;
}

}  // namespace

FretboardView::FretboardView(FretboardSetup setup, FretboardOptions options)
    : platform::ScrollView(scrollOptions(options, this)), setup_(std::move(setup)) {
    // The view keeps a raw pointer and myUke() dereferences it without a test, so the instrument
    // must be set here and must outlive the board.
    assert(setup_.myUke != nullptr);
    designScale_ = setup_.displayScale.value_or(data::scaleForContentWidth(viewWidth()));
    top_ = options.topspace + options.notchAdjustment;
    // Out-of-range requests are pulled in rather than rejected: 15 becomes 12, and -1 becomes 0,
    // which leaves just the open-string row.
    numFrets_ = std::clamp(options.numFrets, 0, geo::MAX_FRETS);
    const double dotRadius = geo::DOT_RADIUS * designScale_;
    const double pegRadius = geo::PEG_RADIUS * designScale_;
    // Radii are kept squared so that the hit test can compare squared distances and needs no
    // square root.
    fretRadius2_ = dotRadius * dotRadius;
    pegRadius2_ = pegRadius * pegRadius;
    // Has to come last: building reads designScale_, top_ and numFrets_.
    build(options);
}

FretboardView::~FretboardView() = default;

// ---------------------------------------------------------------- building

void FretboardView::build(const FretboardOptions& options) {
    // The group must exist first, since the parts built below go into it. They are added from
    // bottom to top: neck, then strings, dots and markers, then touch zones.
    displayGroup_ = insert(std::make_shared<platform::Group>());
    displayGroup_->setId("fretboardDisplay");
    buildNeck();
    buildPlaces();
    buildTouchZones(options);

    double height = 0;
    if (options.finalHeight) {
        height = *options.finalHeight;
    } else {
        // With no height given, scrolling ends part of the way down the last slice. The first
        // slice's height serves as the measure, and the content must already be built for
        // contentHeight() to include it.
        const std::optional<AssetFile> slice = findAssetFile("fret_1");
        const double sliceHeight = slice ? slice->size.height * designScale_ : 0;
        height = contentHeight() - geo::NECK_TAIL_SHARE * sliceHeight;
    }
    // The notch adjustment is added to a given height as well: 500 with an adjustment of 30
    // scrolls over 530. The lower bound keeps a negative sum from reaching the scroll view.
    setScrollHeight(std::max(0.0, height + options.notchAdjustment));
}

void FretboardView::buildNeck() {
    const double middle = viewWidth() / 2;
    // Every slice sits one slice height (of the first) below the one above, overlapping a little.
    const std::optional<AssetFile> first = findAssetFile("fret_1");
    const double step = ((first ? first->size.height : 0) - geo::NECK_SLICE_OVERLAP) * designScale_;
    for (int slice = 1; slice <= 3; ++slice) {
        const std::string name = "fret_" + std::to_string(slice);
        const std::optional<AssetFile> asset = slice == 1 ? first : findAssetFile(name);
        // Positions come from the slice number, not from the slice before, so a missing image
        // leaves a gap without moving the others.
        if (!asset) continue;
        auto image = std::make_shared<platform::Image>(asset->file, asset->size.width * designScale_,
                                                       asset->size.height * designScale_);
        image->setId(name);
        image->setAnchor(0.5, 0);
        // The second and third slices sit slightly to the side of the first, by the same design
        // distance scaled to the view.
        const double shift = slice == 1 ? 0 : geo::NECK_SLICE_SHIFT * designScale_;
        image->setPosition(middle - shift, top_ + (slice - 1) * step);
        displayGroup_->insert(image);
    }
}

// Creates the parts once and keeps them, so showing a pattern later only changes visibility,
// frame, colour and position. Creation order is stacking order: strings, barre bar, dots, flash
// markers, number pill, number, peg markers. Moving a block therefore changes what covers what.
void FretboardView::buildPlaces() {
    const double stringTop = top_ + geo::STRING_TOP * designScale_;
    for (int column = 1; column <= geo::NUM_COLUMNS; ++column) {
        StringParts& parts = stringParts(column);
        // Both rectangles have the same size and position; the second covers the first and stays
        // fully transparent until a pluck.
        for (auto* line : {&parts.line, &parts.pluck}) {
            *line = std::make_shared<platform::Rect>(geo::STRING_WIDTH * designScale_,
                                                     geo::STRING_LENGTH * designScale_);
            (*line)->setAnchor(0.5, 0);
            (*line)->setPosition(columnX(column), stringTop);
            displayGroup_->insert(*line);
        }
        parts.line->setFillColor(STRING_COLOUR);
        parts.line->setAlpha(STRING_ALPHA);
        parts.pluck->setFillColor(PLUCK_COLOUR);
        parts.pluck->setAlpha(0);
    }

    // Starts as wide as it is high, with a corner radius of half the height, so its ends are
    // round. It is made before the dot layer so that it lies under the dots; showShapeMarks gives
    // it its real width.
    barreBar_ = displayGroup_->make<platform::RoundedRect>(
        BARRE_HEIGHT * designScale_, BARRE_HEIGHT * designScale_, BARRE_HEIGHT * designScale_ / 2);
    barreBar_->setId("barreBar");
    barreBar_->setVisible(false);
    const auto dotLayer = displayGroup_->make<platform::Group>();
    const double cellSize = geo::DOT_CELL_SIZE * designScale_;
    // Row 0 holds the open strings, hence the extra row: 12 frets give 13 * 4 = 52 places. The
    // vector must keep this size afterwards, because place() and the accessors hand out references
    // into it.
    places_.resize(static_cast<std::size_t>((numFrets_ + 1) * geo::NUM_COLUMNS));
    for (int fret = 0; fret <= numFrets_; ++fret) {
        for (int column = 1; column <= geo::NUM_COLUMNS; ++column) {
            Place& p = place(fret, column);
            p.dot = dotLayer->make<platform::Group>();
            p.dot->setPosition(columnX(column), rowY(fret));
            p.dot->setVisible(false);
            // Both colours share the place, and showOneDot keeps exactly one of them visible.
            // Frame 1 is just a starting value, replaced before the dot is first shown.
            p.blueCell = p.dot->make<platform::SheetImage>(setup_.blueDots, 1, cellSize, cellSize);
            p.redCell = p.dot->make<platform::SheetImage>(setup_.redDots, 1, cellSize, cellSize);
            p.redCell->setVisible(false);
        }
    }

    // Flash markers lie above the dots they flash over.
    for (int fret = 0; fret <= numFrets_; ++fret) {
        for (int column = 1; column <= geo::NUM_COLUMNS; ++column) {
            Place& p = place(fret, column);
            p.marker = displayGroup_->make<platform::Circle>(geo::DOT_RADIUS * designScale_);
            p.marker->setFillColor(MARKER_COLOUR);
            p.marker->setPosition(columnX(column), rowY(fret));
            p.marker->setVisible(false);
        }
    }
    // The fret number lies on the neck, on the fret wire above the shape and between the first two
    // strings, where no dot of the shape can be and no button of a screen covers it.
    fretNumberPill_ = displayGroup_->make<platform::RoundedRect>(FRET_NUMBER_WIDTH * designScale_,
                                                                 FRET_NUMBER_HEIGHT * designScale_,
                                                                 FRET_NUMBER_HEIGHT * designScale_ / 2);
    fretNumberPill_->setFillColor(FRET_NUMBER_PILL);
    fretNumberPill_->setVisible(false);
    const auto font = data::FONT.find("bold");
    // Made after the pill so that the text is drawn on top of it.
    fretNumber_ = displayGroup_->make<platform::Text>(
        "", font != data::FONT.end() ? font->second : std::string(), FRET_NUMBER_SIZE * designScale_);
    fretNumber_->setId("fretNumber");
    fretNumber_->setVisible(false);
    for (int column = 1; column <= geo::NUM_COLUMNS; ++column) {
        StringParts& parts = stringParts(column);
        // The offset is in design units from the column's x and the board's top, so it is scaled
        // before being added to either.
        const platform::Point offset = geo::pegOffset(column);
        parts.pegMarker = displayGroup_->make<platform::Circle>(geo::PEG_RADIUS * designScale_);
        parts.pegMarker->setFillColor(MARKER_COLOUR);
        parts.pegMarker->setPosition(columnX(column) + offset.x * designScale_,
                                     top_ + offset.y * designScale_);
        parts.pegMarker->setVisible(false);
    }
}

void FretboardView::buildTouchZones(const FretboardOptions& options) {
    // Without a handler the zones stay null, which is why showOneDot tests a zone before moving
    // it.
    if (!options.touchZoneHandler) return;
    const std::optional<AssetFile> icon = findAssetFile("FingerIcon");
    const double width = icon ? icon->size.width * designScale_ : 0;
    const double height = icon ? icon->size.height * designScale_ : 0;
    const std::string file = icon ? icon->file : std::string("img/FingerIcon.png");
    for (int column = 1; column <= geo::NUM_COLUMNS; ++column) {
        auto zone = std::make_shared<platform::Image>(file, width, height);
        zone->setId("touchZone" + std::to_string(column));
        zone->setScale(geo::TOUCH_ZONE_SCALE);
        zone->setAlpha(geo::TOUCH_ZONE_ALPHA);
        // Zones start on the open-string row; showOneDot later moves them down to the dots when a
        // pattern asks for it.
        zone->setPosition(columnX(column), rowY(0));
        // The column is captured by value, so each zone reports its own number, and the handler's
        // result is passed back as the listener's.
        zone->setTouchListener([handler = options.touchZoneHandler, column](
                                   const platform::TouchEvent& event) { return handler(event, column); });
        displayGroup_->insert(zone);
        setKeepsTouch(zone, true);
        stringParts(column).touchZone = std::move(zone);
    }
}

// ---------------------------------------------------------------- parts

double FretboardView::columnX(int column) const {
    // Offsets are taken from the middle of the view, so the strings stay centred at whatever scale
    // is used.
    return viewWidth() / 2 + geo::columnOffset(column) * designScale_;
}

// Includes top_, so the result can be used directly as a y position inside the display group, for
// dots, markers and zones alike.
double FretboardView::rowY(int fret) const {
    return top_ + geo::rowHeight(fret) * designScale_;
}

// Fret 0 is valid and stands for the open string; columns count from 1.
bool FretboardView::validPlace(int fret, int column) const {
    return fret >= 0 && fret <= numFrets_ && column >= 1 && column <= geo::NUM_COLUMNS;
}

// Rows lie one after another, so fret 2 starts at index 8 and the column adds its offset within
// the row. The assert is the only range check here, so input that may be off the board has to pass
// validPlace first, as in showOneDot.
FretboardView::Place& FretboardView::place(int fret, int column) {
    assert(validPlace(fret, column));
    return places_[static_cast<std::size_t>(fret * geo::NUM_COLUMNS) + placeOfNumber(column)];
}

const FretboardView::Place& FretboardView::place(int fret, int column) const {
    assert(validPlace(fret, column));
    return places_[static_cast<std::size_t>(fret * geo::NUM_COLUMNS) + placeOfNumber(column)];
}

FretboardView::StringParts& FretboardView::stringParts(int column) {
    assert(column >= 1 && column <= geo::NUM_COLUMNS);
    return ofColumn(strings_, column);
}

const FretboardView::StringParts& FretboardView::stringParts(int column) const {
    assert(column >= 1 && column <= geo::NUM_COLUMNS);
    return ofColumn(strings_, column);
}

// Like the accessors below, this returns a reference into the view's own storage and relies on the
// asserted ranges.
const std::shared_ptr<platform::Group>& FretboardView::fingerDot(int fret, int column) const {
    return place(fret, column).dot;
}

const std::string& FretboardView::dotImageName(int fret, int column) const {
    return place(fret, column).imageName;
}

const std::shared_ptr<platform::Circle>& FretboardView::fingerMarker(int fret, int column) const {
    return place(fret, column).marker;
}

const std::shared_ptr<platform::Circle>& FretboardView::tunerMarker(int column) const {
    return stringParts(column).pegMarker;
}

const std::shared_ptr<platform::Rect>& FretboardView::stringLine(int column) const {
    return stringParts(column).line;
}

const std::shared_ptr<platform::Rect>& FretboardView::pluckedString(int column) const {
    return stringParts(column).pluck;
}

const std::shared_ptr<platform::Image>& FretboardView::touchZone(int column) const {
    return stringParts(column).touchZone;
}

// ---------------------------------------------------------------- showing

void FretboardView::clearAllDots() {
    // The fade is cancelled before hiding so that it cannot go on changing a dot that is shown
    // again later. Image names, the pattern range, flash markers and touch zones are left as they
    // are.
    for (Place& p : places_) {
        cancelTween(p.dotFade);
        p.dot->setVisible(false);
    }
    barreBar_->setVisible(false);
    fretNumber_->setVisible(false);
    fretNumberPill_->setVisible(false);
}

// Sorts the pattern into one fret per column, then places the bar and the fret number from that.
// It only switches marks on, so the caller must have cleared the earlier ones.
void FretboardView::showShapeMarks(const DisplayPattern& pattern, bool isTriples, bool altColour) {
    const std::size_t stride = isTriples ? 3 : 2;
    // Columns that the pattern does not name keep the initial 0. If a column occurs twice the last
    // entry wins, and an incomplete group at the end is ignored.
    FretsByColumn frets{};
    for (std::size_t i = 0; i + stride - 1 < pattern.size(); i += stride)
        if (pattern[i] >= 1 && pattern[i] <= geo::NUM_COLUMNS)
            frets[static_cast<std::size_t>(pattern[i] - 1)] = pattern[i + 1];
    if (const std::optional<Barre> barre = findBarre(frets); barre && validPlace(barre->fret, barre->first)) {
        const double height = BARRE_HEIGHT * designScale_;
        const double left = columnX(barre->first), right = columnX(barre->last);
        // The bar reaches half its height beyond the outer dot centres. With centres at 100 and
        // 190 and a height of 26 it is 116 wide and centred on 145, so it spans 87 to 203.
        barreBar_->setSize(right - left + height, height);
        barreBar_->setPosition((left + right) / 2, rowY(barre->fret));
        barreBar_->setFillColor(altColour ? RED_BARRE : BLUE_BARRE);
        barreBar_->setAlpha(showAlpha_);
        barreBar_->setVisible(true);
    }
    if (const std::optional<int> start = shapeStartFret(frets); start && validPlace(*start, 1)) {
        fretNumber_->setText(fretLabel(*start));
        // Midway between the first two strings and midway between two rows: rows at 200 and 240
        // put the label at 220.
        const platform::Point at{(columnX(1) + columnX(2)) / 2, (rowY(*start - 1) + rowY(*start)) / 2};
        fretNumber_->setPosition(at.x, at.y);
        fretNumberPill_->setPosition(at.x, at.y);
        fretNumber_->setVisible(true);
        fretNumberPill_->setVisible(true);
    }
}

// Outside the player view the instrument's own alternative name is used unchanged. In the player
// view the note is spelled for the set key, or as a lone chord root when there is none, and a name
// such as "C#" becomes "Cs", while "Db" stays. The result is used to look up a dot cell, so the
// spelling has to match the sheet's labels.
std::string FretboardView::noteDotLabel(int column, int fret) const {
    if (!myUke().playerView()) return std::string(myUke().getAltNoteName(column, fret).name);
    // getNote takes a physical string, unlike getAltNoteName above, so the column is converted
    // first; the two differ in left-hand mode.
    const std::string_view sharp = myUke().getNote(myUke().columnToString(column), fret).name;
    std::string spelled(spellingKey_
                            ? spellNote(sharp, keyAccidentals(spellingKey_->key, spellingKey_->minor))
                            : loneChordRoot(sharp));
    // The sheets name a sharp with "s", as the samples do.
    if (spelled.size() == 2 && spelled[1] == '#') spelled[1] = 's';
    return spelled;
}

// The fresh range is inverted (9999 and 0), so the first dot sets both ends: a dot at 120 gives
// 120 to 120. If no dot follows, the inverted values remain.
void FretboardView::resetRange() {
    range_ = PatternRange{};
}

// Open strings are not counted, so a pattern without fretted dots gives 0 instead of a division by
// zero. Heights 100 and 140 give 240 / 2 = 120.
double FretboardView::meanHeight(const DotReport& total) {
    return total.fretted > 0 ? total.height / total.fretted : 0;
}

FretboardView::DotReport FretboardView::showOneDot(int column, int fret, std::string_view label,
                                                   bool altColour) {
    if (!validPlace(fret, column)) {
        platform::log("ERROR - no fretboard place at fret " + std::to_string(fret) + ", column " +
                      std::to_string(column));
        // An entry off the board is logged and adds nothing to the mean; the rest of the pattern
        // is still shown.
        return {};
    }
    Place& p = place(fret, column);
    // Records the label that was asked for, even when the fallback cell below is drawn in its
    // place.
    p.imageName = std::string(altColour ? RED_DOT_PREFIX : BLUE_DOT_PREFIX) + std::string(label);
    const double height = rowY(fret);
    // The range takes in open-string dots too, although the returned report leaves them out of the
    // mean. Zones move only while the range is tracked, so a faint pattern cannot shift them.
    if (trackRange_) {
        range_.minYFretPos = std::min(range_.minYFretPos, height);
        range_.maxYFretPos = std::max(range_.maxYFretPos, height);
        if (moveZonesNow_) {
            if (const auto& zone = touchZone(column)) zone->setY(height);
        }
    }

    // An unknown label still produces a dot, drawn with the "0" cell. That cell must exist, since
    // the result is dereferenced without another test.
    std::optional<int> cell = dotCellForLabel(label);
    if (!cell) {
        platform::log("ERROR - no dot image " + p.imageName);
        cell = dotCellForLabel("0");
    }
    const auto& shown = altColour ? p.redCell : p.blueCell;
    const auto& other = altColour ? p.blueCell : p.redCell;
    shown->setFrame(*cell);
    shown->setVisible(true);
    // The place may last have shown the other colour, and both cells occupy the same spot.
    other->setVisible(false);
    // A fade left over from a flash would otherwise hide the dot just shown.
    cancelTween(p.dotFade);
    p.dot->setAlpha(showAlpha_);
    p.dot->setVisible(true);
    // The count of 1 marks a fretted dot; an open string returns zeros, so it does not pull the
    // mean towards the nut.
    return fret > 0 ? DotReport{height, 1} : DotReport{};
}

double FretboardView::showPairs(const DisplayPattern& pattern, const ShowState& state) {
    // The range is restarted for each tracked pattern, even one drawn over others. With tracking
    // off, the earlier range survives.
    if (trackRange_) resetRange();
    moveZonesNow_ = state.moveTouchZones;
    DotReport total;
    // Comparing i + 1 with the size drops an odd last value and also handles an empty pattern,
    // where subtracting from the unsigned size would wrap around.
    for (std::size_t i = 0; i + 1 < pattern.size(); i += 2) {
        const int column = pattern[i];
        const int fret = pattern[i + 1];
        if (fret == 0 && !state.showOpen) continue;
        std::string label = "0";
        if (state.showNotes) label = noteDotLabel(column, fret);
        const DotReport report = showOneDot(column, fret, label, state.altColour);
        total.height += report.height;
        total.fretted += report.fretted;
    }
    // Cleared again because showTriples does not set this flag and would otherwise move zones left
    // over from a pair pattern.
    moveZonesNow_ = false;
    return meanHeight(total);
}

double FretboardView::showTriples(const DisplayPattern& pattern, const ShowState& state) {
    // Resets without testing trackRange_: triples are reached through showPattern alone, and
    // tracking is off only inside showAltNotePattern.
    resetRange();
    DotReport total;
    for (std::size_t i = 0; i + 2 < pattern.size(); i += 3) {
        const int column = pattern[i];
        const int fret = pattern[i + 1];
        // Without showOpen a negative fret is dropped silently here, whereas showPairs skips
        // exactly 0 and lets showOneDot log the others.
        if (fret <= 0 && !state.showOpen) continue;
        // The third number is the finger and becomes the dot's label, unless note names were asked
        // for.
        std::string label = std::to_string(pattern[i + 2]);
        if (state.showNotes) label = noteDotLabel(column, fret);
        const DotReport report = showOneDot(column, fret, label, state.altColour);
        total.height += report.height;
        total.fretted += report.fretted;
    }
    return meanHeight(total);
}

double FretboardView::showPattern(const DisplayPattern& pattern, ShowPatternOptions options) {
    // Also removes the bar and fret number of the shape before, which showShapeMarks would not
    // hide for a shape that has none.
    clearAllDots();
    // Triples never move touch zones, whatever the caller asked for.
    const ShowState state{.showOpen = options.showOpen,
                          .showNotes = options.showNotes,
                          .altColour = options.altColour,
                          .moveTouchZones = options.moveTouchZones && !options.isTriples};
    const double mean = options.isTriples ? showTriples(pattern, state) : showPairs(pattern, state);
    if (myUke().playerView()) showShapeMarks(pattern, options.isTriples, options.altColour);
    return mean;
}

double FretboardView::showNotePattern(const DisplayPattern& pattern, NotePatternOptions options) {
    // Nothing is cleared first, so dots, bar and fret number from an earlier showPattern stay
    // visible underneath.
    return showPairs(pattern,
                     {.showOpen = true, .showNotes = options.showNotes, .altColour = options.altColour});
}

void FretboardView::showAltNotePattern(const DisplayPattern& pattern, NotePatternOptions options) {
    // Opacity and tracking reach showOneDot through these members. Both are put back afterwards,
    // or later patterns would be drawn faint and leave the range stale.
    showAlpha_ = FAINT_ALPHA;
    trackRange_ = false;
    showPairs(pattern, {.showOpen = true, .showNotes = options.showNotes, .altColour = options.altColour});
    showAlpha_ = NORMAL_ALPHA;
    trackRange_ = true;
}

void FretboardView::fadePattern(bool faded) {
    // The opacity is set outright, not scaled, so un-fading also brings dots of a faint pattern
    // from 0.35 to full. The barre bar keeps its own opacity.
    for (Place& p : places_)
        if (p.dot->isVisible()) p.dot->setAlpha(faded ? FADED_ALPHA : NORMAL_ALPHA);
}

// ---------------------------------------------------------------- hit test

std::optional<PressedNote> FretboardView::findPressedNote(double x, double y, HitTestOptions options) const {
    // Measures from the drawn object's own position, so the point must be in the display group's
    // coordinates. A point 6 across and 8 down from a centre gives 36 + 64 = 100, which just hits
    // a radius of 10, since the edge counts.
    auto distance2 = [x, y](const platform::DisplayObject& object) {
        const double dx = x - object.x();
        const double dy = y - object.y();
        return dx * dx + dy * dy;
    };
    if (options.checkPegs) {
        for (int column = 1; column <= geo::NUM_COLUMNS; ++column)
            if (distance2(*tunerMarker(column)) <= pegRadius2_) return PressedNote{0, column, true};
    }
    // Visibility is not tested, so a place can be pressed whether or not its dot is showing. Where
    // circles overlap, the lower fret wins, then the lower column.
    for (int fret = options.includeOpen ? 0 : 1; fret <= numFrets_; ++fret) {
        for (int column = 1; column <= geo::NUM_COLUMNS; ++column)
            if (distance2(*fingerDot(fret, column)) <= fretRadius2_) return PressedNote{fret, column, false};
    }
    return std::nullopt;
}

}  // namespace ukecode
