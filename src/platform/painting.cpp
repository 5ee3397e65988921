/*
 * Draws a circular arc by turning radians into Qt's start angle and length.
 */
#include "platform/painting.h"

#include <cmath>
#include <numbers>

namespace kaltis::platform {

void draw_arc(QPainter& p, double cx, double cy, double radius, double a1, double a2) {
    // Qt's angles are in 1/16 degree, counter-clockwise on the screen.
    double span = a2 - a1;
    // Keeps an arc across angle zero counter-clockwise: from 350 to 10 degrees, -340 becomes 20, a
    // length of 320.
    if (span < 0) span += 2 * std::numbers::pi;
    const int start = static_cast<int>(std::lround(a1 * 180.0 / std::numbers::pi * 16));
    const int length = static_cast<int>(std::lround(span * 180.0 / std::numbers::pi * 16));
    p.drawArc(QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius), start, length);
}

}  // namespace kaltis::platform
