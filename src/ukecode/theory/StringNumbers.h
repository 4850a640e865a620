#pragma once

// Strings and fretboard columns are numbered from 1 (string 1 is G in standard tuning, column 1
// the left-most on the board), frets from 0 (the open string), and a chord's eight played steps
// from 1 (each string once down, then once again). Arrays keep one value per string, column or step
// from index 0; these read and write them by number, so the arithmetic is written once.

#include <cstddef>

namespace ukecode {

// The array place of string, column or step number n.
constexpr std::size_t placeOfNumber(int n) {
    return static_cast<std::size_t>(n - 1);
}

// The value of string number string (1 to 4) in values, which hold one per string.
template <class Values>
constexpr decltype(auto) ofString(Values& values, int string) {
    return values[placeOfNumber(string)];
}

// The value of column number column (1 to 4) in values, which hold one per column.
template <class Values>
constexpr decltype(auto) ofColumn(Values& values, int column) {
    return values[placeOfNumber(column)];
}

// The value of played step number step (1 to 8) in values, which hold one per step.
template <class Values>
constexpr decltype(auto) ofStep(Values& values, int step) {
    return values[placeOfNumber(step)];
}

}  // namespace ukecode
