/*
 * Draws the practice log as one scrolling page and lets the player change the daily goal, look
 * into a single day, delete sessions and export them as CSV. The scene holds no figures of its
 * own: rebuild() empties the page and lays it out again from the log, the stored goal and today(),
 * so code that changes one of these calls rebuild() afterwards. A running y passes from section to
 * section, and the helpers that add rows or charts either return the next y or leave the caller to
 * add their height. The day panel hangs in the scene's view beside the page, so it outlives a
 * rebuild and has to be closed separately. dailyGoal() and today() are open to other code, and
 * setTodayForTests() replaces the clock behind today().
 */
#include "scenes/progress.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/appState.h"
#include "data/settings.h"
#include "data/styles.h"
#include "modules/shell/analytics.h"
#include "modules/shell/initialisation.h"
#include "modules/shell/nativeControls.h"
#include "modules/shell/practiceSessions.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/Shapes.h"
#include "platform/Text.h"
#include "platform/widgets/ScrollView.h"
#include "scenes/buttonActions.h"
#include "scenes/scenes.h"
#include "utils/chrome/globals.h"

namespace progress_screen {

namespace {

// Reached through appPart by both today() and setTodayForTests(), which is how a day set by the
// one is seen by the other.
struct FixedToday {
    std::string day;  // "" = the clock's
};

constexpr double PAGE_TOP = 80;  // design units below the top inset
constexpr double MARGIN = 18;    // units at each side
constexpr double CHART_HEIGHT = 130;
constexpr double LINE_CHART_HEIGHT = 70;
constexpr double SECTION_GAP = 22;
constexpr double BUTTON_HEIGHT = 32;
constexpr platform::Color BAR{0.961, 0.871, 0.357, 1};        // sun yellow
constexpr platform::Color BAR_MET{0.6, 0.812, 0.267, 1};      // leaf green: the goal reached
constexpr platform::Color GOAL_LINE{0.282, 0.651, 0.792, 1};  // sky
constexpr platform::Color AXIS{0.98, 0.92, 0.84, 0.5};
constexpr platform::Color PANEL{0.18, 0.1, 0.2, 0.94};

platform::Color col(const data::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Looks the role up with find(), so an unknown role gives an empty name and adds no entry to the
// table.
std::string fontOf(const char* role) {
    const auto found = data::FONT.find(role);
    return found != data::FONT.end() ? found->second : std::string{};
}

// Rounds to the nearest minute before splitting into hours: 89 s gives "1 min", 90 s "2 min" and
// 29 s "0 min". Because the rounding comes first, 3570 s reads "1 h 0 min" and never "60 min".
std::string minutesText(int seconds) {
    const int minutes = (seconds + 30) / 60;
    if (minutes < 60) return std::to_string(minutes) + " min";
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
}

// For a tool without a label the result points into the argument itself, so it must be used while
// that string still lives. The callers here copy it into a longer string at once.
const char* toolLabel(const std::string& tool) {
    static const std::map<std::string, const char*> labels = {
        {"chordLibrary", "Chords"},
        {"chordFinder", "Chord Finder"},
        {"scales", "Scales"},
        {"chordProgressions", "Progressions"},
        {"strummingPatterns", "Strumming"},
        {"tuner", "Tuner"},
    };
    const auto it = labels.find(tool);
    return it != labels.end() ? it->second : tool.c_str();
}

// Null when no engine is running, so callers test the result before they read or write the goal.
platform::Preferences* store() {
    platform::Engine* engine = platform::Engine::current();
    return engine != nullptr ? engine->service<platform::Preferences>() : nullptr;
}

// Keeps two handles: the scrolling page, made once, and the day panel, present while a day is
// open. Everything else on the page is made anew by rebuild(), so no pointer to a chart or label
// may be kept across a call to it.
class ProgressScene : public platform::Scene {
public:
    // Makes the parts that last as long as the view. The page stays empty here, since show() fills
    // it before the scene appears.
    void create(const platform::SceneEvent&) override {
        returnTo = "toolsMenu";
        addBackdrop(view(), "about_back");
        addHeaderWithBox(view(), {.text = "Progress"});
        page_ = addScrollingPage(view(), "progressPage", PAGE_TOP);
        addHeaderButtons(view(), {.back = "toolsMenu"}, ButtonActions());
    }

    // Works in the Will phase, before the scene is seen, so the page is already up to date when it
    // appears. Rebuilding at each showing picks up practice logged and goals changed since the
    // last visit.
    void show(const platform::SceneEvent& event) override {
        if (event.phase != platform::ScenePhase::Will) return;
        ANALYTIC("progress");
        closeDay();
        rebuild();
    }

    // Waits for the Did phase, so the panel does not vanish while the scene is still leaving the
    // screen.
    void hide(const platform::SceneEvent& event) override {
        if (event.phase == platform::ScenePhase::Did) closeDay();
    }

private:
    // The anchor decides what x means: 0 puts the left edge there, 0.5 the middle, 1 the right
    // edge. The vertical anchor is 0, so y is the top of the text. The text starts out cream, and
    // callers recolour the returned object.
    std::shared_ptr<platform::Text> text(platform::Group& parent, const std::string& s, double x, double y,
                                         double size, const char* font = "button", double anchorX = 0) {
        auto t = parent.make<platform::Text>(s, fontOf(font), size);
        t->setAnchor(anchorX, 0);
        t->setPosition(x, y);
        t->setFillColor(col(data::CREAM));
        return t;
    }

    // Here x and y are the middle of the button, unlike the top-based y of text(), which is why
    // callers add half of BUTTON_HEIGHT to their running y. Box and label are separate children of
    // the parent and disappear together when the parent is emptied or removed.
    std::shared_ptr<platform::RoundedRect> button(platform::Group& parent, const std::string& id,
                                                  const std::string& label, double x, double y, double width,
                                                  std::function<void()> action) {
        auto box = parent.make<platform::RoundedRect>(width, BUTTON_HEIGHT, 8);
        box->setId(id);
        box->setPosition(x, y);
        box->setFillColor(col(data::COLOR.footerBar));
        box->setStrokeColor({0.35, 0.18, 0.34, 1});
        box->setStrokeWidth(2);
        // The box owns this listener, so it is captured as a plain pointer: a shared pointer to
        // the box inside its own listener would keep the box alive for good.
        box->setTouchListener([box = box.get(), action = std::move(action)](const platform::TouchEvent& e) {
            if (e.phase == platform::TouchPhase::Began) box->setFillColor(col(data::COLOR.footerHL));
            // Ended and Cancelled both bring back the resting colour, but a cancelled touch does
            // not run the action.
            if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
                box->setFillColor(col(data::COLOR.footerBar));
            }
            if (e.phase == platform::TouchPhase::Ended) action();
            return true;
        });
        auto t = text(parent, label, x, y - 8, 15, "button", 0.5);
        return box;
    }

    // Lays the page out from top to bottom, with y as the top of the next thing to draw. A new
    // section must move y on by its own height, or the sections after it are drawn over it.
    void rebuild() {
        platform::Group& page = page_->content();
        page.removeAll();
        practice_log::PracticeLog* log = practice_sessions::practiceLog();
        const double w = layout::W;
        double y = 14;
        // A message from the log is shown even when there are no sessions, so it comes before the
        // empty case. Its height depends on how the text wraps, so it is measured before y moves
        // on.
        if (log != nullptr && !log->message().empty()) {
            auto note = page.make<platform::Text>(platform::TextOptions{
                .text = log->message(), .font = fontOf("button"), .fontSize = 12, .width = w - 2 * MARGIN});
            note->setAnchor(0, 0);
            note->setPosition(MARGIN, y);
            note->setFillColor(col(data::COLOR.headerHL));
            note->setId("logMessage");
            y += note->height() + 10;
        }
        // A missing log is treated like an empty one. The goal row is still added, so a goal can
        // be set before the first practice, and the scroll height has to be set here too because
        // this branch returns early.
        if (log == nullptr || log->count() == 0) {
            auto none = text(page, "No practice yet", w / 2, y + 60, 30, "script", 0.5);
            none->setId("noPractice");
            auto hint = page.make<platform::Text>(platform::TextOptions{
                .text = "Each time you practise on a tool for ten seconds or more, it is counted here: "
                        "minutes per day, streaks, and how your tempo grows.",
                .font = fontOf("button"),
                .fontSize = 14,
                .width = w - 4 * MARGIN,
                .align = platform::TextAlign::Center});
            hint->setAnchor(0.5, 0);
            hint->setPosition(w / 2, y + 110);
            hint->setFillColor(col(data::CREAM));
            addGoalRow(y + 200);
            page_->setScrollHeight(y + 300);
            return;
        }
        // Read once and used for the chart and the streaks alike, so both end on the same day even
        // if midnight passes during the rebuild.
        const std::string last = today();
        const int lastNumber = practice_log::dayNumber(last).value_or(0);
        // The range includes both ends, hence the + 1: 28 days ending on day number 20000 begin on
        // 19973.
        const std::string first = practice_log::dayFromNumber(lastNumber - DAYS_SHOWN + 1);

        // Minutes per day for four weeks, and the goal line.
        text(page, "Minutes a day, last four weeks", MARGIN, y, 16);
        y += 26;
        // Keyed by day so that the loop over the 28 columns can look each one up; a day that is
        // not found counts as 0 seconds.
        std::map<std::string, int> seconds;
        for (const auto& t : log->dayTotals(first, last)) seconds[t.day] = t.seconds;
        const int goal = dailyGoal();
        // Starting from the goal keeps the goal line inside the chart when all days fall short of
        // it, and as the goal is at least MIN_GOAL the division below is never by zero. Seconds
        // are rounded up to whole minutes: with a goal of 15 and a best day of 1210 s, maxMinutes
        // is 21.
        int maxMinutes = goal;
        for (const auto& [day, s] : seconds) maxMinutes = std::max(maxMinutes, (s + 59) / 60);
        // Units per minute, with a tenth of headroom above the largest value. For 21 minutes it is
        // 130 / 23.1, about 5.6, so a day of 1210 s draws a bar of about 113 units.
        const double scale = CHART_HEIGHT / (maxMinutes * 1.1);
        // The 24 units beside the margin are for the labels, which end 4 units left of the axis.
        const double chartLeft = MARGIN + 24, chartWidth = w - chartLeft - MARGIN;
        const double slot = chartWidth / DAYS_SHOWN;
        const double base = y + CHART_HEIGHT;
        auto axis = page.make<platform::Line>(chartLeft, base, chartLeft + chartWidth, base);
        axis->setStrokeColor(AXIS);
        // Placed at the height of maxMinutes itself, a little below the top of the chart because
        // of the headroom in the scale.
        text(page, std::to_string(maxMinutes), chartLeft - 4, base - maxMinutes * scale - 6, 10, "button", 1);
        text(page, "0", chartLeft - 4, base - 6, 10, "button", 1);
        for (int i = 0; i < DAYS_SHOWN; ++i) {
            const std::string day = practice_log::dayFromNumber(lastNumber - DAYS_SHOWN + 1 + i);
            const auto found = seconds.find(day);
            const int s = found != seconds.end() ? found->second : 0;
            // Any practice at all shows at least 2 units high: at 5.6 units a minute, 12 s would
            // be a bar of about 1 unit and hard to see. A day without practice stays at 0 and gets
            // no bar.
            const double h = std::max(s > 0 ? 2.0 : 0.0, s / 60.0 * scale);
            // The whole column is the touch target, so a short bar is easy to hit.
            auto hit = page.make<platform::Rect>(slot, CHART_HEIGHT);
            hit->setAnchor(0, 1);
            hit->setPosition(chartLeft + i * slot, base);
            // A faint column behind each day's bar: the day's touch target.
            hit->setFillColor({1, 1, 1, i % 2 == 0 ? 0.05 : 0.08});
            hit->setId("bar-" + day);
            // The day is captured by value, because the loop's string is gone by the time the
            // column is touched.
            hit->setTouchListener([this, day](const platform::TouchEvent& e) {
                if (e.phase == platform::TouchPhase::Ended) openDay(day);
                return true;
            });
            if (h > 0) {
                auto bar = page.make<platform::Rect>(slot * 0.7, h);
                bar->setAnchor(0.5, 1);
                bar->setPosition(chartLeft + (i + 0.5) * slot, base);
                // Compares exact seconds, not rounded minutes: with a goal of 15, a day of 899 s
                // keeps the plain colour and 900 s turns green.
                bar->setFillColor(s >= goal * 60 ? BAR_MET : BAR);
            }
            // Labels the first day of each week shown, columns 0, 7, 14 and 21, and also the last
            // column, which is today. Days are written YYYY-MM-DD, so characters 8 and 9 are the
            // day and 5 and 6 the month.
            if (i % 7 == 0 || i == DAYS_SHOWN - 1) {
                text(page, day.substr(8, 2) + "/" + day.substr(5, 2), chartLeft + (i + 0.5) * slot, base + 4,
                     10, "button", 0.5);
            }
        }
        // Uses the same base and scale as the bars, so a bar that reaches the line has met the
        // goal. It is made after the bars so that it is drawn over them.
        const double goalY = base - goal * scale;
        auto goalLine = page.make<platform::Line>(chartLeft, goalY, chartLeft + chartWidth, goalY);
        goalLine->setStrokeColor(GOAL_LINE);
        goalLine->setStrokeWidth(2);
        goalLine->setId("goalLine");
        auto goalLabel = text(page, "goal " + std::to_string(goal) + " min", chartLeft + chartWidth,
                              goalY - 15, 11, "button", 1);
        goalLabel->setFillColor(GOAL_LINE);
        y = base + 24;
        y = addGoalRow(y) + SECTION_GAP;

        // Streaks.
        const auto streak = practice_log::streaks(log->practiceDays(), last);
        auto streakText = text(
            page,
            "Streak: " + std::to_string(streak.current) + (streak.current == 1 ? " day" : " days") +
                "    Longest: " + std::to_string(streak.longest) + (streak.longest == 1 ? " day" : " days"),
            MARGIN, y, 16);
        streakText->setId("streaks");
        y += 24 + SECTION_GAP;

        // The items practised most.
        text(page, "Practised most", MARGIN, y, 16);
        y += 24;
        for (const auto& item : log->topItems(5)) {
            text(page, item.item, MARGIN + 8, y, 13);
            auto right = text(page, std::string(toolLabel(item.tool)) + "  " + minutesText(item.seconds),
                              w - MARGIN, y, 13, "button", 1);
            right->setFillColor(col(data::COLOR.headerHL));
            y += 19;
        }
        y += SECTION_GAP;

        // Tempo over time for the progressions and patterns.
        const auto tempoItems = log->tempoItems({"chordProgressions", "strummingPatterns"});
        if (!tempoItems.empty()) {
            text(page, "Tempo over time", MARGIN, y, 16);
            y += 26;
        }
        // At most four charts, to keep the page short. An item without points is skipped but still
        // uses up one of the four places.
        for (std::size_t n = 0; n < std::min<std::size_t>(tempoItems.size(), 4); ++n) {
            const auto& item = tempoItems[n];
            const auto points = log->tempoHistory(item.tool, item.item);
            if (points.empty()) continue;
            text(page, item.item + " (" + toolLabel(item.tool) + ")", MARGIN + 8, y, 13);
            // Shows the first and the latest tempo as practised, while the labels beside the chart
            // are its limits, which may be wider.
            auto range = text(
                page,
                std::to_string(points.front().bpm) + " \u2192 " + std::to_string(points.back().bpm) + " bpm",
                w - MARGIN, y, 13, "button", 1);
            range->setFillColor(col(data::COLOR.headerHL));
            y += 20;
            addTempoChart(points, chartLeft, y, chartWidth);
            y += LINE_CHART_HEIGHT + 16;
        }
        // Returns y unchanged when there are no scores, so the section then leaves no gap.
        y = addScoreCharts(*log, y, chartLeft, chartWidth);

        // Export.
        y += 6;
        button(page, "exportCsv", "Export CSV", w / 2, y + BUTTON_HEIGHT / 2, 200, [this] { exportCsv(); });
        y += BUTTON_HEIGHT + 30;
        // Set last, when y has passed everything on the page; the extra 40 units leave room under
        // the button.
        page_->setScrollHeight(y + 40);
    }

    // Shared by the empty page and the full one, and returns the y just below the row. The two
    // 40-unit buttons have their middles 20 and 90 units from the right margin, which leaves 30
    // units between them.
    double addGoalRow(double y) {
        platform::Group& page = page_->content();
        const double w = layout::W;
        auto label = text(page, "Daily goal: " + std::to_string(dailyGoal()) + " min", MARGIN, y + 6, 15);
        label->setId("goalText");
        button(page, "goalDown", "\u2212", w - MARGIN - 90, y + BUTTON_HEIGHT / 2, 40,
               [this] { changeGoal(-5); });
        button(page, "goalUp", "+", w - MARGIN - 20, y + BUTTON_HEIGHT / 2, 40, [this] { changeGoal(5); });
        return y + BUTTON_HEIGHT;
    }

    // The value has no fixed unit: beats per minute for the tempo charts, a share from 0 to 1 for
    // the scores. The limits handed to addLineChart() must be in the same unit.
    struct ChartPoint {
        std::string day;
        double value = 0;
    };

    // A line over days (spaced by their dates) between lo at the bottom and hi at the top, with
    // those two labels at the left.
    // At most one point every few units: a longer history is averaged over equal spans of days,
    // so that years of practice draw as a line rather than a band of zigzags.
    static std::vector<ChartPoint> thinned(const std::vector<ChartPoint>& points, double width) {
        // One point for each 3 units of width, so a chart 258 units wide keeps at most 86. The
        // minimum of 2 leaves enough points for a line however narrow the chart is.
        const std::size_t most = std::max<std::size_t>(2, static_cast<std::size_t>(width / 3));
        if (points.size() <= most) return points;
        const int first = practice_log::dayNumber(points.front().day).value_or(0);
        // Counts both the first and the last day, so the day offsets below run from 0 to span - 1.
        const int span = std::max(1, practice_log::dayNumber(points.back().day).value_or(0) - first + 1);
        std::vector<ChartPoint> out;
        std::size_t bucket = 0, count = 0;
        double sum = 0;
        std::string day;
        for (const auto& p : points) {
            const int d = practice_log::dayNumber(p.day).value_or(first) - first;
            // Scales the day offset to a bucket number. With 86 buckets over 172 days, offsets 0
            // and 1 fall in bucket 0, and 170 and 171 in bucket 85.
            const std::size_t b = std::min(most - 1, static_cast<std::size_t>(d) * most / span);
            // A change of bucket closes the previous one and writes out its average, which works
            // because the points come in day order. Buckets without practice write nothing, so the
            // line runs straight across the gap.
            if (b != bucket && count > 0) {
                out.push_back({day, sum / static_cast<double>(count)});
                sum = 0;
                count = 0;
            }
            if (count == 0) day = p.day;  // the span's first day with practice places it
            bucket = b;
            sum += p.value;
            ++count;
        }
        // No later point closes the last bucket, so it is written out here.
        if (count > 0) out.push_back({day, sum / static_cast<double>(count)});
        return out;
    }

    // Needs at least one point, since it reads the first and the last, and hi above lo, since it
    // divides by their difference. The callers see to both: empty histories are skipped,
    // addTempoChart() widens narrow ranges and the scores use 0 to 1. Averages from thinned() stay
    // within the limits of the full list.
    void addLineChart(const std::vector<ChartPoint>& allPoints, double lo, double hi,
                      const std::string& loLabel, const std::string& hiLabel, double left, double top,
                      double width) {
        const std::vector<ChartPoint> points = thinned(allPoints, width);
        platform::Group& page = page_->content();
        const int firstDay = practice_log::dayNumber(points.front().day).value_or(0);
        // At least 1, so that a history within one day does not divide by zero.
        const int span = std::max(1, practice_log::dayNumber(points.back().day).value_or(0) - firstDay);
        const double bottom = top + LINE_CHART_HEIGHT;
        auto axis = page.make<platform::Line>(left, bottom, left + width, bottom);
        axis->setStrokeColor(AXIS);
        text(page, hiLabel, left - 4, top - 6, 10, "button", 1);
        text(page, loLabel, left - 4, bottom - 6, 10, "button", 1);
        // Turns a point into a place on the page, with y growing downwards. Between limits of 80
        // and 120, a tempo of 100 lies halfway up, 35 units above the bottom; a day 5 days into a
        // span of 10 lies at half the width. A single point has no span and goes in the middle.
        const auto at = [&](const ChartPoint& p) {
            const int d = practice_log::dayNumber(p.day).value_or(firstDay) - firstDay;
            return platform::Point{left + (points.size() == 1 ? width / 2 : width * d / span),
                                   bottom - (p.value - lo) * LINE_CHART_HEIGHT / (hi - lo)};
        };
        for (std::size_t i = 1; i < points.size(); ++i) {
            const auto a = at(points[i - 1]), b = at(points[i]);
            auto line = page.make<platform::Line>(a.x, a.y, b.x, b.y);
            line->setStrokeColor(BAR);
            line->setStrokeWidth(2);
        }
        // Dots mark the single points while there are few of them; beyond 40 they would run
        // together, so the line stands alone.
        if (points.size() <= 40) {
            for (const auto& p : points) {
                auto dot = page.make<platform::Circle>(2.5);
                const auto c = at(p);
                dot->setPosition(c.x, c.y);
                dot->setFillColor(BAR_MET);
            }
        }
    }

    // The tempos must not be empty, since the limits start from the first of them.
    void addTempoChart(const std::vector<practice_log::PracticeLog::TempoPoint>& tempos, double left,
                       double top, double width) {
        int lo = tempos.front().bpm, hi = lo;
        std::vector<ChartPoint> points;
        for (const auto& p : tempos) {
            lo = std::min(lo, p.bpm);
            hi = std::max(hi, p.bpm);
            points.push_back({p.day, static_cast<double>(p.bpm)});
        }
        // Widens a narrow range so that small changes do not look like big leaps, and so that a
        // steady tempo does not give a range of zero: 100 to 106 is drawn between 95 and 111, a
        // constant 100 between 95 and 105.
        if (hi - lo < 10) {
            lo -= 5;
            hi += 5;
        }
        addLineChart(points, lo, hi, std::to_string(lo), std::to_string(hi), left, top, width);
    }

    // The listening scores over time, one chart for each kind of listening that has some; returns
    // the y below them.
    double addScoreCharts(const practice_log::PracticeLog& log, double y, double left, double width) {
        struct Kind {
            const char* title;
            std::vector<std::string> tools;
            const char* id;
        };
        const Kind kinds[] = {
            {"Chord checks", {"chordLibrary", "chordFinder"}, "chordCheckScores"},
            {"Play-along", {"chordProgressions", "strummingPatterns"}, "playAlongScores"},
        };
        platform::Group& page = page_->content();
        const double w = layout::W;
        bool heading = false;
        for (const Kind& kind : kinds) {
            const auto scores = log.scoreHistory(kind.tools);
            if (scores.empty()) continue;
            // The heading is put in by the first kind that has scores, so it appears once, or not
            // at all when neither has some.
            if (!heading) {
                y += 6;
                text(page, "Listening scores", MARGIN, y, 16);
                y += 26;
                heading = true;
            }
            text(page, kind.title, MARGIN + 8, y, 13);
            auto range =
                text(page, percentText(scores.front().score) + " \u2192 " + percentText(scores.back().score),
                     w - MARGIN, y, 13, "button", 1);
            range->setFillColor(col(data::COLOR.headerHL));
            range->setId(kind.id);
            y += 20;
            std::vector<ChartPoint> points;
            for (const auto& p : scores) points.push_back({p.day, p.score});
            // A fixed scale from 0 to 1, unlike the tempo charts, so the two score charts can be
            // compared by eye.
            addLineChart(points, 0, 1, "0%", "100%", left, y, width);
            y += LINE_CHART_HEIGHT + 16;
        }
        return y;
    }

    // Clamps first, then rounds to the nearest whole number: 0.876 gives "88%" and 1.2 gives
    // "100%".
    static std::string percentText(double share) {
        return std::to_string(static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * 100))) + "%";
    }

    // Steps from the stored goal and stops at the limits: 118 plus 5 becomes 120, not 123. The
    // whole page is rebuilt because the goal affects the chart's scale, its line and the colour of
    // the bars. Without a preference store nothing is kept and the default shows again.
    void changeGoal(int step) {
        const int goal = std::clamp(dailyGoal() + step, MIN_GOAL, MAX_GOAL);
        if (platform::Preferences* prefs = store()) (void)prefs->set(GOAL_CATEGORY, GOAL_KEY, goal);
        rebuild();
    }

    void exportCsv() {
        practice_log::PracticeLog* log = practice_sessions::practiceLog();
        if (log == nullptr) return;
        // The day is part of the name, so a second export on the same day goes to the same file.
        const std::string name = "practice-log-" + today() + ".csv";
        const auto file = platform::pathFor(name, platform::Folder::Documents);
        std::error_code ec;
        // With an error code this overload reports failure without throwing. The code is not
        // looked at, because a missing folder shows up as a failed write just below.
        std::filesystem::create_directories(file.parent_path(), ec);
        if (platform::writeFileAtomic(file, practice_log::toCsv(log->sessions()))) {
            showNativeAlert("Practice log", "Saved as " + file.string(), {"OK"});
        } else {
            showNativeAlert("Practice log", "Could not write " + file.string(), {"OK"});
        }
    }

    // A day's sessions in a panel over the page, each with a delete button.
    void openDay(const std::string& day) {
        closeDay();
        practice_log::PracticeLog* log = practice_sessions::practiceLog();
        if (log == nullptr) return;
        const double w = layout::W;
        // Made in the view and not in the page, so it does not scroll with the charts and is not
        // cleared by rebuild().
        dayPanel_ = view().make<platform::Group>();
        dayPanel_->setId("dayPanel");
        // Reaches 100 units past the top and the bottom of the screen. Its listener answers true
        // and does nothing else, so that a touch beside the panel does not act on the charts
        // beneath.
        auto shade = dayPanel_->make<platform::Rect>(w, layout::REAL_HEIGHT + 200);
        shade->setAnchor(0, 0);
        shade->setPosition(0, -100);
        shade->setFillColor({0, 0, 0, 0.5});
        shade->setTouchListener([](const platform::TouchEvent&) { return true; });
        const auto sessions = log->sessionsOn(day);
        // The panel fits the screen; a day with more sessions than fit scrolls its list.
        constexpr double ROW = 44, CHROME = 110;
        const double room = layout::REAL_HEIGHT - layout::TOP - 80;
        // With room for 400 units the list may take 290: three sessions need 132 and fit, ten
        // would need 440 and are cut to 290 and scroll. An empty day still gets one row, for its
        // message.
        const double listHeight =
            std::min(static_cast<double>(std::max<std::size_t>(1, sessions.size())) * ROW, room - CHROME);
        const double height = CHROME + listHeight;
        // Centred on the screen, but never higher than 40 units below the top inset. A panel of
        // the full room then ends 40 units above the bottom, which is why 80 was taken off above.
        const double top = std::max(layout::TOP + 40, layout::REAL_HEIGHT / 2 - height / 2);
        auto panel = dayPanel_->make<platform::RoundedRect>(w - 2 * MARGIN + 8, height, 14);
        panel->setAnchor(0.5, 0);
        panel->setPosition(w / 2, top);
        panel->setFillColor(PANEL);
        panel->setStrokeColor(col(data::COLOR.footerHL));
        panel->setStrokeWidth(2);
        auto title = text(*dayPanel_, dayTitle(day), w / 2, top + 12, 24, "script", 0.5);
        title->setId("dayTitle");
        platform::ScrollViewOptions options;
        options.id = "daySessions";
        options.left = MARGIN;
        // The 110 units of CHROME are split here: 56 above the list for the title and 54 below it
        // for the Close button.
        options.top = top + 56;
        options.width = w - 2 * MARGIN;
        options.height = listHeight;
        options.verticalScroll = true;
        options.horizontalScroll = false;
        options.showScrollBar = sessions.size() * ROW > listHeight;
        auto list = dayPanel_->insert(platform::ScrollView::create(std::move(options)));
        platform::Group& rows = list->content();
        double y = 0;
        // Positions in the list count from its own left edge, which is already at MARGIN, so the
        // margin is taken off to centre the text in the panel.
        if (sessions.empty()) text(rows, "No practice on this day", w / 2 - MARGIN, y + 6, 14, "button", 0.5);
        for (const auto& s : sessions) {
            // The start is a day, one separator and a time, so the five characters from position
            // 11 are hours and minutes. A start shorter than 11 characters would make substr
            // throw.
            std::string line = s.start.substr(11, 5) + "  " + toolLabel(s.tool);
            text(rows, line, 10, y, 13);
            std::string detail = s.item + "  " + minutesText(s.seconds);
            // The tempo is shown when above 0 and the score when there is one; 0 bpm stands for no
            // tempo.
            if (s.bpm > 0) detail += "  " + std::to_string(s.bpm) + " bpm";
            if (s.score) detail += "  " + percentText(*s.score) + " right";
            auto d = text(rows, detail, 10, y + 17, 12);
            d->setFillColor(col(data::COLOR.headerHL));
            // Copied out because the sessions are a local list, gone by the time the Delete button
            // is touched.
            const std::int64_t id = s.id;
            d->setId("detail-" + std::to_string(id));
            button(rows, "delete-" + std::to_string(id), "Delete", w - 2 * MARGIN - 40, y + 14, 64,
                   [this, id, day] {
                       if (practice_log::PracticeLog* l = practice_sessions::practiceLog()) l->remove(id);
                       rebuild();
                       openDay(day);
                   });
            y += ROW;
        }
        list->setScrollHeight(y);
        button(*dayPanel_, "closeDay", "Close", w / 2, top + height - 28, 120, [this] { closeDay(); });
    }

    // Takes a day written YYYY-MM-DD; stoi throws if the parts are not numbers. The tm fields
    // count years from 1900 and months from 0, hence the subtractions.
    static std::string dayTitle(const std::string& day) {
        std::tm tm{};
        tm.tm_year = std::stoi(day.substr(0, 4)) - 1900;
        tm.tm_mon = std::stoi(day.substr(5, 2)) - 1;
        tm.tm_mday = std::stoi(day.substr(8, 2));
        // Noon, with daylight saving left for mktime to work out, keeps the date from slipping to
        // the day before or after through an hour's shift.
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        // Called for its side effect: it fills in the weekday, which %A needs.
        std::mktime(&tm);
        char buf[64];
        std::strftime(buf, sizeof buf, "%A %e %B %Y", &tm);
        return buf;
    }

    // Does nothing when no panel is open, so show(), hide() and openDay() may call it freely. The
    // panel is taken out of the view before the handle is dropped, because remove() needs the
    // object itself.
    void closeDay() {
        if (dayPanel_) view().remove(*dayPanel_);
        dayPanel_.reset();
    }

    // Set in create() and kept from then on; rebuild() replaces its contents, not the view.
    std::shared_ptr<platform::ScrollView> page_;
    // Null whenever no day is open.
    std::shared_ptr<platform::Group> dayPanel_;
};

}  // namespace

// DEFAULT_GOAL applies when there is no store, no stored value or one that is not finite; that
// last test comes before the rounding, because lround has no meaningful result for infinity or
// NaN. A stored 17.6 counts as 18.
int dailyGoal() {
    platform::Preferences* prefs = store();
    const auto value = prefs != nullptr ? prefs->getNumber(GOAL_CATEGORY, GOAL_KEY) : std::nullopt;
    if (!value || !std::isfinite(*value)) return DEFAULT_GOAL;
    return std::clamp(static_cast<int>(std::lround(*value)), MIN_GOAL, MAX_GOAL);
}

std::string today() {
    const std::string& fixed = appPart<FixedToday>().day;
    if (!fixed.empty()) return fixed;
    return practice_log::localDay(static_cast<std::int64_t>(std::time(nullptr)));
}

// An empty string gives today() back to the clock.
void setTodayForTests(std::string day) {
    appPart<FixedToday>().day = std::move(day);
}

}  // namespace progress_screen

// The scene class is private to this source, so other code gets it through this function as a
// plain Scene.
std::unique_ptr<platform::Scene> makeProgressScene() {
    return std::make_unique<progress_screen::ProgressScene>();
}
