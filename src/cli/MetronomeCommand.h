#pragma once

// strumora-cli metronome: the click grid of the metronome the screens play.

#include <span>
#include <string>
#include <string_view>

namespace cli {

inline constexpr std::string_view METRONOME_USAGE =
    "metronome --bpm N --time M/U [--grouping 3+3] [--subdivision eighths|triplets|sixteenths]\n"
    "      [--swing P] [--accents a,n,s,m,...] [--bars N] [--json]";

// The clicks of the bars asked for (default 1), without count-in, the first at 0 ms, muted ones
// included. Throws UsageError on bad input.
std::string metronomeCommand(std::span<const std::string> args);

}  // namespace cli
