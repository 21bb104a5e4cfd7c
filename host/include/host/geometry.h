// Stands in for the RECT and POINT records that the platform's calls take.
#pragma once
#include <cstdint>

namespace host {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    constexpr std::int32_t width() const { return right - left; }
    constexpr std::int32_t height() const { return bottom - top; }
    constexpr bool operator==(const Rect&) const = default;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    constexpr bool operator==(const Point&) const = default;
};

}  // namespace host
