#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

/** Window places are given in twips; 15 twips make one device-independent pixel. */
namespace twips {
constexpr int kPerPixel = 15;
constexpr int toPixels(int t)
{
    return t / kPerPixel;
}
constexpr int fromPixels(int px)
{
    return px * kPerPixel;
}
/** The exact number of pixels, fractions kept (for texts that show a size). */
constexpr double toPixelsExact(int t)
{
    return t / double(kPerPixel);
}
inline QPoint point(int left, int top)
{
    return QPoint(toPixels(left), toPixels(top));
}
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}
/** Puts a control at a place and size given in twips. */
inline void place(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(rect(left, top, width, height));
}
} // namespace twips
