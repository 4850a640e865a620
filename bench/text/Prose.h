#pragma once

// Text of ordinary words for the text benchmarks, with a line break every 37 words, cut to bytes.

#include <cstddef>
#include <string>

inline std::string prose(std::size_t bytes) {
    static const char* words[] = {"strum", "the", "chord", "of", "C",
                                  "major", "and", "then",  "G7", "ukulele"};
    std::string s;
    for (std::size_t i = 0; s.size() < bytes; ++i) {
        s += words[(i * 7) % 10];
        s += (i % 37 == 36) ? '\n' : ' ';
    }
    s.resize(bytes);
    return s;
}
