// Cutting shapes to a box: a segment, a polyline into the pieces inside, a polygon.
#pragma once

#include <initializer_list>
#include <vector>

#include "charts/canvas/Canvas.h"

namespace quillmere {

bool anyNaN(std::initializer_list<double> values);
bool inside(const Box& box, Point p);
// The nearest point of the box; a box narrower than nothing gives its middle that way.
Point clampedInto(const Box& box, Point p);

// Narrows the segment from a to b to its part in the box; false when nothing is left.
// Ends inside the box keep their exact values.
bool clipSegment(const Box& box, Point& a, Point& b);

// The stretches of the polyline inside the box, each a polyline of its own; a polyline
// wholly inside comes back as it is.
std::vector<std::vector<Point>> clippedPolyline(const std::vector<Point>& points, const Box& box);

// The part of a polygon inside the box (Sutherland-Hodgman); empty when none is left.
// A polygon wholly inside comes back as it is.
std::vector<Point> clippedPolygon(const std::vector<Point>& points, const Box& box);

}  // namespace quillmere
