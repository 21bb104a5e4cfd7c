/*
 * Keeps a pixel set as rows of 64-bit words and edits or tests a whole square with two masks per
 * row. fillSquare and meetsSquare clip to the domain in the same way and build their masks with
 * columnMask, so a square that was added is found again at the same bits. The row array is
 * allocated in the constructors and replaced as a whole by translate.
 */
#include "play/field_region.h"

#include <algorithm>

FieldRegion::FieldRegion() : rows_(new Row[kHeight]()) {}

// Each region owns its rows, so a copy duplicates them; they need no zeroing because the copy
// overwrites them all.
FieldRegion::FieldRegion(const FieldRegion& other) : rows_(new Row[kHeight]) {
    std::copy(other.rows_.get(), other.rows_.get() + kHeight, rows_.get());
}

FieldRegion& FieldRegion::operator=(const FieldRegion& other) {
    if (this != &other) std::copy(other.rows_.get(), other.rows_.get() + kHeight, rows_.get());
    return *this;
}

std::uint64_t FieldRegion::columnMask(int x0, int x1, int k) {
    const int lo = std::max(x0 - kMinX, 64 * k) - 64 * k;
    const int hi = std::min(x1 - kMinX, 64 * k + 64) - 64 * k;
    if (lo >= hi) return 0;
    // A full word is handled apart, because shifting a 64-bit value by 64 is undefined. Example:
    // columns -200 to -176 fill bits 56 to 63 of word 0 and bits 0 to 16 of word 1.
    const std::uint64_t ones = hi - lo == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (hi - lo)) - 1;
    return ones << lo;
}

void FieldRegion::clear() { std::fill(rows_.get(), rows_.get() + kHeight, Row{}); }

void FieldRegion::setRect(int left, int top, int right, int bottom) {
    clear();
    const int x0 = std::max(left, kMinX), x1 = std::min(right, kMaxX);
    const int y0 = std::max(top, kMinY), y1 = std::min(bottom, kMaxY);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) {
        for (int k = 0; k < kWords; ++k) rows_[y - kMinY].words[k] = columnMask(x0, x1, k);
    }
}

void FieldRegion::fillSquare(int x, int y, bool on) {
    const int x0 = std::max(x, kMinX), x1 = std::min(x + kSquare, kMaxX);
    const int y0 = std::max(y, kMinY), y1 = std::min(y + kSquare, kMaxY);
    // Nothing is left after clipping; going on could index words outside the row.
    if (x0 >= x1) return;
    // The square's columns lie in at most two words; their masks apply to each of its rows.
    const int k0 = (x0 - kMinX) / 64, k1 = (x1 - 1 - kMinX) / 64;
    // When the square fits one word, k0 equals k1 and the same mask is applied twice, which
    // changes nothing.
    const std::uint64_t m0 = columnMask(x0, x1, k0), m1 = columnMask(x0, x1, k1);
    for (int r = y0; r < y1; ++r) {
        std::uint64_t* w = rows_[r - kMinY].words;
        if (on) {
            w[k0] |= m0;
            w[k1] |= m1;
        } else {
            w[k0] &= ~m0;
            w[k1] &= ~m1;
        }
    }
}

void FieldRegion::addSquare(int x, int y) { fillSquare(x, y, true); }
// A pixel is one bit without a count of the squares over it, so a cut also removes what an
// overlapping square set.
void FieldRegion::cutSquare(int x, int y) { fillSquare(x, y, false); }

namespace {

bool rowEmpty(const std::uint64_t* w, int n) {
    for (int k = 0; k < n; ++k) {
        if (w[k]) return false;
    }
    return true;
}

}  // namespace

void FieldRegion::translate(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    // The result is built apart, since shifting in place could overwrite rows still to be read;
    // target rows without a source stay empty.
    std::unique_ptr<Row[]> moved(new Row[kHeight]());
    // Pixel x moves to x + dx: bit i to bit i + dx, bits shifted past either end are lost.
    const int shift = dx >= 0 ? dx : -dx;
    // Moving by 70 gives wordShift 1 and bitShift 6: word 2 becomes word 1 shifted up by 6, with
    // the top 6 bits of word 0 below it.
    const int wordShift = shift / 64, bitShift = shift % 64;
    for (int y = 0; y < kHeight; ++y) {
        const int to = y + dy;
        const std::uint64_t* in = rows_[y].words;
        if (to < 0 || to >= kHeight || rowEmpty(in, kWords)) continue;
        std::uint64_t* out = moved[to].words;
        for (int k = 0; k < kWords; ++k) {
            // Word k of the result takes its bits from words k - wordShift (and one below it) when
            // moving right in x, k + wordShift (and one above) when moving left.
            const int from = dx >= 0 ? k - wordShift : k + wordShift;
            const int next = dx >= 0 ? from - 1 : from + 1;
            std::uint64_t v = 0;
            if (from >= 0 && from < kWords) v = dx >= 0 ? in[from] << bitShift : in[from] >> bitShift;
            // Without the bitShift test a move by whole words would shift by 64, which is
            // undefined.
            if (bitShift && next >= 0 && next < kWords) v |= dx >= 0 ? in[next] >> (64 - bitShift) : in[next] << (64 - bitShift);
            out[k] = v;
        }
    }
    rows_ = std::move(moved);
}

bool FieldRegion::meetsSquare(int x, int y) const {
    const int x0 = std::max(x, kMinX), x1 = std::min(x + kSquare, kMaxX);
    const int y0 = std::max(y, kMinY), y1 = std::min(y + kSquare, kMaxY);
    if (x0 >= x1) return false;
    const int k0 = (x0 - kMinX) / 64, k1 = (x1 - 1 - kMinX) / 64;
    const std::uint64_t m0 = columnMask(x0, x1, k0), m1 = columnMask(x0, x1, k1);
    for (int r = y0; r < y1; ++r) {
        const std::uint64_t* w = rows_[r - kMinY].words;
        if ((w[k0] & m0) | (w[k1] & m1)) return true;
    }
    return false;
}

bool FieldRegion::contains(int x, int y) const {
    if (x < kMinX || x >= kMaxX || y < kMinY || y >= kMaxY) return false;
    const int i = x - kMinX;
    return (rows_[y - kMinY].words[i / 64] >> (i % 64)) & 1;
}

bool FieldRegion::empty() const {
    for (int y = 0; y < kHeight; ++y) {
        if (!rowEmpty(rows_[y].words, kWords)) return false;
    }
    return true;
}
