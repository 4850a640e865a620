#include "platform/LineBreaking.h"

#include <algorithm>

#include "platform/sdl/Fonts.h"

namespace platform {

namespace {

using Measure = std::function<double(std::string_view)>;

// Where an estimate is this close to the line's width (as a share of it), it is checked exactly.
constexpr double ESTIMATE_TOLERANCE = 0.06;
// Past a line that fits plus this many bytes, a candidate is measured in growing prefixes.
constexpr std::size_t PROBE_SLACK = 64;

std::size_t nextCodePoint(std::string_view s, std::size_t i) {
    sdl::decodeUtf8(s, i);
    return i;
}

// Whether s is at most maxWidth wide. Beyond firstProbe bytes it measures growing prefixes, so that
// a long s costs about twice the part of it that fits rather than all of it (widths grow with the
// prefix).
bool fitsWithin(std::string_view s, double maxWidth, const Measure& measure, std::size_t firstProbe) {
    for (std::size_t probe = firstProbe;; probe *= 2) {
        if (probe >= s.size()) return measure(s) <= maxWidth;
        std::size_t end = probe;
        while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
        if (measure(s.substr(0, end)) > maxWidth) return false;
    }
}

// Finds the longest prefix of a word wider than the line that fits, in characters (at least one).
// The search starts from a guess and widens its steps from there, so each line costs a few
// measures of about its own length.
class WordCutter {
public:
    WordCutter(std::string_view word, double maxWidth, const Measure& measure)
        : word_(word), maxWidth_(maxWidth), measure_(measure) {}

    // Byte length of the first k characters (k >= 1, clamped to the word).
    std::size_t endOf(std::size_t k) { return ends_[clampChars(k) - 1]; }

    std::size_t cut(std::size_t guess, bool onlyDownward) {
        std::size_t good = 0, bad = 0;  // characters known to fit, and known not to
        const std::size_t g = clampChars(std::max<std::size_t>(1, guess));
        if (g == 1 || fits(g)) {
            if (onlyDownward) return g;
            good = g;
            for (std::size_t step = 1;; step *= 2) {
                const std::size_t k = clampChars(good + step);
                if (k == good) return good;  // the whole word fits
                if (!fits(k)) {
                    bad = k;
                    break;
                }
                good = k;
            }
        } else {
            bad = g;
            for (std::size_t step = 1;; step *= 2) {
                const std::size_t k = bad > step + 1 ? bad - step : 1;
                if (k == 1 || fits(k)) {
                    good = k;
                    break;
                }
                bad = k;
            }
        }
        while (bad - good > 1) {
            const std::size_t mid = good + (bad - good) / 2;
            (fits(mid) ? good : bad) = mid;
        }
        return good;
    }

private:
    // Clamps k (>= 1) to the number of characters, finding character ends as far as needed.
    std::size_t clampChars(std::size_t k) {
        while (ends_.size() < k && (ends_.empty() ? 0 : ends_.back()) < word_.size()) {
            ends_.push_back(nextCodePoint(word_, ends_.empty() ? 0 : ends_.back()));
        }
        return std::min(k, ends_.size());
    }
    bool fits(std::size_t k) { return measure_(word_.substr(0, endOf(k))) <= maxWidth_; }

    std::string_view word_;
    double maxWidth_;
    const Measure& measure_;
    std::vector<std::size_t> ends_;
};

// Collects the lines and where each ends in the text, up to the limit.
class LineSink {
public:
    LineSink(std::string_view text, const BreakOptions& options, std::vector<std::string>& out)
        : text_(text), options_(options), out_(out) {}

    bool full() const { return options_.maxLines > 0 && out_.size() >= options_.maxLines; }
    // The offset in the text of a character of a view into it.
    std::size_t offsetOf(const char* at) const { return static_cast<std::size_t>(at - text_.data()); }
    void push(std::string line, std::size_t end) {
        out_.push_back(std::move(line));
        if (options_.ends) options_.ends->push_back(end);
    }

private:
    std::string_view text_;
    const BreakOptions& options_;
    std::vector<std::string>& out_;
};

class ParagraphBreaker {
public:
    ParagraphBreaker(double maxWidth, const LineMeasure& measure, LineSink& out)
        : maxWidth_(maxWidth), measure_(measure), out_(out) {
        if (measure_.advance) spaceAdvance_ = measure_.advance(U' ');
    }

    void breakParagraph(std::string_view para) {
        line_.clear();
        lineEstimate_ = 0;
        lineEnd_ = out_.offsetOf(para.data());
        std::size_t pos = 0;
        while (pos <= para.size() && !out_.full()) {
            std::size_t space = para.find(' ', pos);
            if (space == std::string_view::npos) space = para.size();
            addWord(para.substr(pos, space - pos));
            pos = space + 1;
        }
        if (!out_.full()) out_.push(std::move(line_), lineEnd_);
    }

private:
    // The estimated width of s, or a value above the line's width once it passes it (so a long word
    // costs no more than a line).
    double estimate(std::string_view s, double limit) const {
        double w = 0;
        for (std::size_t i = 0; i < s.size() && w <= limit;) w += measure_.advance(sdl::decodeUtf8(s, i));
        return w;
    }

    // Whether the line with word appended (after a space unless the line is empty) fits; sets the
    // estimate of that candidate line.
    bool candidateFits(std::string_view word, double& candidateEstimate) {
        const double low = maxWidth_ * (1 - ESTIMATE_TOLERANCE);
        const double high = maxWidth_ * (1 + ESTIMATE_TOLERANCE);
        if (measure_.advance) {
            const double lead = line_.empty() ? 0 : lineEstimate_ + spaceAdvance_;
            candidateEstimate = lead + estimate(word, high - lead);
            if (candidateEstimate <= low) return true;
            if (candidateEstimate > high) return false;
        }
        candidate_.assign(line_);
        if (!line_.empty()) candidate_ += ' ';
        candidate_.append(word);
        return fitsWithin(candidate_, maxWidth_, measure_.width, line_.size() + PROBE_SLACK);
    }

    void addWord(std::string_view word) {
        for (;;) {
            double candidateEstimate = 0;
            if (candidateFits(word, candidateEstimate)) {
                if (!line_.empty()) line_ += ' ';
                line_.append(word);
                lineEstimate_ = candidateEstimate;
                lineEnd_ = out_.offsetOf(word.data() + word.size());
                return;
            }
            if (!line_.empty()) {
                out_.push(std::move(line_), lineEnd_);
                line_.clear();
                lineEstimate_ = 0;
                lineEnd_ = out_.offsetOf(word.data());
                if (out_.full()) return;
                continue;
            }
            // A word wider than the line: break it after its last character that fits (at least one).
            WordCutter cutter(word, maxWidth_, measure_.width);
            if (measure_.advance) {
                lastCut_ = cutter.cut(estimatedCut(word), true);
            } else {
                lastCut_ = cutter.cut(lastCut_, false);
            }
            const std::size_t cut = cutter.endOf(lastCut_);
            if (cut >= word.size()) {
                line_.assign(word);
                lineEstimate_ = measure_.advance ? estimate(word, maxWidth_) : 0;
                lineEnd_ = out_.offsetOf(word.data() + word.size());
                return;
            }
            out_.push(std::string(word.substr(0, cut)), out_.offsetOf(word.data() + cut));
            word = word.substr(cut);
            lineEnd_ = out_.offsetOf(word.data());
            if (out_.full()) return;
        }
    }

    // The number of characters of word whose estimated widths fit the line (at least one).
    std::size_t estimatedCut(std::string_view word) const {
        double w = 0;
        std::size_t chars = 0;
        for (std::size_t i = 0; i < word.size(); ++chars) {
            w += measure_.advance(sdl::decodeUtf8(word, i));
            if (w > maxWidth_) break;
        }
        return std::max<std::size_t>(1, chars);
    }

    double maxWidth_;
    const LineMeasure& measure_;
    LineSink& out_;
    double spaceAdvance_ = 0;
    std::string line_;
    std::size_t lineEnd_ = 0;  // where the line being filled ends in the text
    std::string candidate_;
    double lineEstimate_ = 0;
    std::size_t lastCut_ = 8;  // characters in the previous piece of a long word
};

}  // namespace

std::vector<std::string> breakLines(std::string_view text, double maxWidth, const LineMeasure& measure,
                                    const BreakOptions& options) {
    std::vector<std::string> out;
    LineSink sink(text, options, out);
    ParagraphBreaker breaker(maxWidth, measure, sink);
    std::size_t start = 0;
    while (!sink.full()) {
        const std::size_t nl = text.find('\n', start);
        const std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (maxWidth > 0) {
            breaker.breakParagraph(para);
        } else {
            sink.push(std::string(para), start + para.size());
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return out;
}

std::vector<std::string> breakLines(std::string_view text, double maxWidth,
                                    const std::function<double(std::string_view)>& measure) {
    return breakLines(text, maxWidth, LineMeasure{measure, {}});
}

}  // namespace platform

namespace platform {

std::string cutToLines(std::string_view text, double maxWidth, int maxLines, const LineMeasure& measure) {
    if (maxLines <= 0) return std::string(text);
    const auto limit = static_cast<std::size_t>(maxLines);
    std::vector<std::size_t> ends;
    if (breakLines(text, maxWidth, measure, {.maxLines = limit + 1, .ends = &ends}).size() <= limit)
        return std::string(text);
    static constexpr std::string_view ELLIPSIS = "\u2026";
    std::string shown;
    const auto fits = [&](std::string_view start) {
        shown.assign(start);
        shown.append(ELLIPSIS);
        return breakLines(shown, maxWidth, measure, {.maxLines = limit + 1}).size() <= limit;
    };
    // Only the text of the lines shown can stay; its last line ends in the ellipsis.
    std::string_view start = text.substr(0, ends[limit - 1]);
    const char after = start.size() < text.size() ? text[start.size()] : '\n';
    if ((after == ' ' || after == '\n') && fits(start)) return shown;
    // Whole words off the end while there is a space to cut at.
    for (std::size_t space = start.find_last_of(' '); space != std::string_view::npos && space > 0;
         space = start.find_last_of(' ')) {
        start = start.substr(0, space);
        if (fits(start)) return shown;
    }
    // One word: the most whole characters that fit with the ellipsis (more characters never take
    // fewer lines).
    std::vector<std::size_t> charEnds;
    for (std::size_t i = 0; i < start.size();) {
        sdl::decodeUtf8(start, i);
        charEnds.push_back(i);
    }
    std::size_t good = 0, bad = charEnds.size() + 1;  // character counts that fit, and that do not
    while (bad - good > 1) {
        const std::size_t mid = good + (bad - good) / 2;
        (fits(start.substr(0, charEnds[mid - 1])) ? good : bad) = mid;
    }
    fits(start.substr(0, good == 0 ? 0 : charEnds[good - 1]));
    return shown;
}

}  // namespace platform
