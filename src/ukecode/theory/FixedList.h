#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>

namespace ukecode {

// A list of at most Capacity elements that lives inside a constexpr table; it is written with
// braces like any other list ({"1", "3", "5"}) and read with size(), operator[] and range-for.
template <typename T, std::size_t Capacity>
class FixedList {
public:
    constexpr FixedList() = default;
    constexpr FixedList(std::initializer_list<T> init) {
        if (init.size() > Capacity) throw std::length_error("FixedList capacity exceeded");
        for (const T& item : init) items[count++] = item;
    }

    constexpr std::size_t size() const { return count; }
    constexpr bool empty() const { return count == 0; }
    constexpr const T& operator[](std::size_t i) const { return items[i]; }
    constexpr const T* begin() const { return items.data(); }
    constexpr const T* end() const { return items.data() + count; }

private:
    std::array<T, Capacity> items{};
    std::size_t count = 0;
};

}  // namespace ukecode
