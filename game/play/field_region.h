// The collision region of a field: an exact set of pixels in doubled coordinates, made of the 25x25
// squares of the bubbles in the field.
#pragma once
#include <cstdint>
#include <memory>

class FieldRegion {
public:
    // The doubled coordinates the set can hold; squares reaching outside are clipped to it.
    static constexpr int kMinX = -256, kMaxX = 768;   // [kMinX, kMaxX)
    static constexpr int kMinY = -256, kMaxY = 1280;  // [kMinY, kMaxY)
    static constexpr int kSquare = 25;

    FieldRegion();
    FieldRegion(const FieldRegion& other);
    FieldRegion& operator=(const FieldRegion& other);

    void clear();
    // Sets the region to one rectangle [left, right) x [top, bottom).
    void setRect(int left, int top, int right, int bottom);
    // Adds or cuts the 25x25 square with its top-left corner at (x, y).
    void addSquare(int x, int y);
    void cutSquare(int x, int y);
    // Moves every pixel of the set by (dx, dy); pixels moved outside the domain are lost.
    void translate(int dx, int dy);
    // True when the 25x25 square at (x, y) shares a pixel with the set.
    bool meetsSquare(int x, int y) const;
    bool contains(int x, int y) const;
    bool empty() const;

private:
    static constexpr int kWidth = kMaxX - kMinX;
    static constexpr int kHeight = kMaxY - kMinY;
    static constexpr int kWords = kWidth / 64;
    // Pixel x of a row is bit (x - kMinX) % 64 of word (x - kMinX) / 64: a square touches two words.
    struct Row {
        std::uint64_t words[kWords];
    };
    // The bits of columns [x0, x1) (already inside the domain) that fall in word k.
    static std::uint64_t columnMask(int x0, int x1, int k);
    void fillSquare(int x, int y, bool on);
    std::unique_ptr<Row[]> rows_;
};
