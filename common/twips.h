#pragma once

#include <QRect>

/** Window places are given in twips; 15 twips make one device-independent pixel. */
namespace twips {
constexpr int toPixels(int t) { return t / 15; }
constexpr int fromPixels(int px) { return px * 15; }
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
} // namespace twips
