#pragma once
// A rectangle as two x bounds then two y bounds. As a quad its corners are (x0, y1), (x1, y1),
// (x0, y0), (x1, y0) in that order.

template <typename T>
struct Rect {
    T x0{};
    T x1{};
    T y0{};
    T y1{};
};
