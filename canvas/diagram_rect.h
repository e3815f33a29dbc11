#pragma once

// Paper and screen coordinates convert by truncation toward zero, or by adding one half first.
inline int Trunc(double value) {
    return static_cast<int>(value);
}
inline int Round(double value) {
    return static_cast<int>(value + 0.5);
}

// An integer rectangle given by its edges; the right and bottom edges lie outside it.
struct DiagramRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    DiagramRect Normalized() const;
    bool Intersects(const DiagramRect& other) const;
    bool operator==(const DiagramRect&) const = default;
};
