#pragma once
// Painting shared by the screen's pictures and the printed page (QtGui only).

#include <QPainter>

namespace kaltis::platform {

// Counter-clockwise on the screen from angle a1 to a2 (radians), around
// (cx, cy), with the painter's pen.
void draw_arc(QPainter& p, double cx, double cy, double radius, double a1, double a2);

}  // namespace kaltis::platform
