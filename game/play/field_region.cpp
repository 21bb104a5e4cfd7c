#include "play/field_region.h"

#include <algorithm>

FieldRegion::FieldRegion() : rows_(new Row[kHeight]) {}

FieldRegion::FieldRegion(const FieldRegion& other) : rows_(new Row[kHeight]) {
    std::copy(other.rows_.get(), other.rows_.get() + kHeight, rows_.get());
}

FieldRegion& FieldRegion::operator=(const FieldRegion& other) {
    if (this != &other) std::copy(other.rows_.get(), other.rows_.get() + kHeight, rows_.get());
    return *this;
}

void FieldRegion::clear() {
    for (int y = 0; y < kHeight; ++y) rows_[y].reset();
}

void FieldRegion::setRect(int left, int top, int right, int bottom) {
    clear();
    const int x0 = std::max(left, kMinX), x1 = std::min(right, kMaxX);
    const int y0 = std::max(top, kMinY), y1 = std::min(bottom, kMaxY);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) rows_[y - kMinY].set(x - kMinX);
    }
}

void FieldRegion::fillSquare(int x, int y, bool on) {
    const int x0 = std::max(x, kMinX), x1 = std::min(x + kSquare, kMaxX);
    const int y0 = std::max(y, kMinY), y1 = std::min(y + kSquare, kMaxY);
    if (x0 >= x1) return;
    // One mask of the square's columns, applied to each of its rows.
    Row mask;
    for (int i = x0; i < x1; ++i) mask.set(i - kMinX);
    for (int r = y0; r < y1; ++r) {
        if (on) {
            rows_[r - kMinY] |= mask;
        } else {
            rows_[r - kMinY] &= ~mask;
        }
    }
}

void FieldRegion::addSquare(int x, int y) { fillSquare(x, y, true); }
void FieldRegion::cutSquare(int x, int y) { fillSquare(x, y, false); }

void FieldRegion::translate(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    std::unique_ptr<Row[]> moved(new Row[kHeight]);
    for (int y = 0; y < kHeight; ++y) {
        const int to = y + dy;
        if (to < 0 || to >= kHeight || rows_[y].none()) continue;
        moved[to] = dx >= 0 ? (rows_[y] << dx) : (rows_[y] >> -dx);
    }
    rows_ = std::move(moved);
}

bool FieldRegion::meetsSquare(int x, int y) const {
    const int x0 = std::max(x, kMinX), x1 = std::min(x + kSquare, kMaxX);
    const int y0 = std::max(y, kMinY), y1 = std::min(y + kSquare, kMaxY);
    if (x0 >= x1) return false;
    Row mask;
    for (int i = x0; i < x1; ++i) mask.set(i - kMinX);
    for (int r = y0; r < y1; ++r) {
        if ((rows_[r - kMinY] & mask).any()) return true;
    }
    return false;
}

bool FieldRegion::contains(int x, int y) const {
    if (x < kMinX || x >= kMaxX || y < kMinY || y >= kMaxY) return false;
    return rows_[y - kMinY].test(x - kMinX);
}

bool FieldRegion::empty() const {
    for (int y = 0; y < kHeight; ++y) {
        if (rows_[y].any()) return false;
    }
    return true;
}
