// Clipping of segments, polylines and polygons to a box.
#include "charts/canvas/Clipping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace quillmere {

namespace {

// Infinities become finite so that differences of coordinates stay finite.
constexpr double kHuge = 1e300;

// NaN passes through the clamp unchanged, so callers test with anyNaN first.
double finite(double v) { return std::clamp(v, -kHuge, kHuge); }

// True for an empty list, and false as soon as one coordinate is NaN.
bool allInside(const std::vector<Point>& points, const Box& box) {
  return std::all_of(points.begin(), points.end(), [&](Point p) { return inside(box, p); });
}

// Exact comparison is enough, because clipSegment leaves an end it does not cut bit for bit as it
// was.
bool same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

// One side of the box: what lies inside it, and where a segment crosses it.
struct Edge {
  std::function<bool(Point)> keeps;
  // Needs its two points on opposite sides of the edge; otherwise the divisor can be zero.
  std::function<Point(Point, Point)> crossing;
};

// The tests hold the box by reference, so the edges must not outlive it. The crossings copy their
// coordinate, since the parameter of atX or atY is gone when they run.
std::array<Edge, 4> edgesOf(const Box& box) {
  const auto atX = [](double x) {
    // From (0,0) to (20,10) with x = 10, y is 0 + 10 * 10 / 20 = 5. The x is set, not computed, so
    // the new point lies exactly on the side.
    return [x](Point a, Point b) { return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  const auto atY = [](double y) {
    return [y](Point a, Point b) { return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  return {{{[&box](Point p) { return p.x >= box.x1; }, atX(box.x1)},
           {[&box](Point p) { return p.x <= box.x2; }, atX(box.x2)},
           {[&box](Point p) { return p.y >= box.y1; }, atY(box.y1)},
           {[&box](Point p) { return p.y <= box.y2; }, atY(box.y2)}}};
}

std::vector<Point> clippedTo(const std::vector<Point>& points, const Edge& edge) {
  std::vector<Point> kept;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The vertex before the first is the last one, which closes the polygon.
    const Point from = points[(i + points.size() - 1) % points.size()];
    const Point to = points[i];
    if (edge.keeps(to)) {
      // A side that enters adds the crossing before its end; one that leaves adds the crossing
      // alone.
      if (!edge.keeps(from)) kept.push_back(edge.crossing(from, to));
      kept.push_back(to);
    } else if (edge.keeps(from)) {
      kept.push_back(edge.crossing(from, to));
    }
  }
  return kept;
}

}  // namespace

bool anyNaN(std::initializer_list<double> values) {
  return std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); });
}

bool inside(const Box& box, Point p) {
  return p.x >= box.x1 && p.x <= box.x2 && p.y >= box.y1 && p.y <= box.y2;
}

Point clampedInto(const Box& box, Point p) {
  const auto into = [](double v, double low, double high) {
    // std::clamp is undefined when low exceeds high. A range from 5 to 1 gives 3.
    return low <= high ? std::clamp(v, low, high) : (low + high) / 2;
  };
  return {into(p.x, box.x1, box.x2), into(p.y, box.y1, box.y2)};
}

// Liang-Barsky: narrows [t0, t1] of a + t (b - a) to the box.
bool clipSegment(const Box& box, Point& a, Point& b) {
  if (anyNaN({a.x, a.y, b.x, b.y})) return false;
  a = {finite(a.x), finite(a.y)};
  b = {finite(b.x), finite(b.y)};
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  // A point at t is within a side when t * p <= q, so a negative q means that a lies outside that
  // side.
  const double q[4] = {a.x - box.x1, box.x2 - a.x, a.y - box.y1, box.y2 - a.y};
  double t0 = 0.0;
  double t1 = 1.0;
  for (int edge = 0; edge < 4; ++edge) {
    // The segment runs parallel to this side: it is wholly outside or the side does not limit it.
    if (p[edge] == 0.0) {
      if (q[edge] < 0.0) return false;
      continue;
    }
    // For x from -5 to 15 and a box from 0 to 10, the left side gives -5 / -20 = 0.25 and the
    // right 15 / 20 = 0.75, so the ends become 0 and 10.
    const double t = q[edge] / p[edge];
    if (p[edge] < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  // Both cuts are measured from the original start, which the next step may overwrite.
  const Point from = a;
  // Rounding with far-off ends can land a hair outside the box.
  if (t0 > 0.0) a = clampedInto(box, {from.x + t0 * dx, from.y + t0 * dy});
  if (t1 < 1.0) b = clampedInto(box, {from.x + t1 * dx, from.y + t1 * dy});
  return true;
}

std::vector<std::vector<Point>> clippedPolyline(const std::vector<Point>& points, const Box& box) {
  if (allInside(points, box)) return {points};
  std::vector<std::vector<Point>> pieces;
  bool open = false;  // the last piece ends where the next segment starts
  for (std::size_t i = 1; i < points.size(); ++i) {
    Point a = points[i - 1];
    Point b = points[i];
    if (!clipSegment(box, a, b)) {
      open = false;
      continue;
    }
    // A start that was moved means the line came in from outside, so a new piece begins.
    if (!open || !same(a, points[i - 1])) pieces.push_back({a});
    pieces.back().push_back(b);
    open = same(b, points[i]);
  }
  return pieces;
}

std::vector<Point> clippedPolygon(const std::vector<Point>& points, const Box& box) {
  if (allInside(points, box)) return points;
  std::vector<Point> kept;
  for (const Point& p : points) {
    // One NaN corner drops the whole polygon, whereas a polyline only breaks there.
    if (anyNaN({p.x, p.y})) return {};
    kept.push_back({finite(p.x), finite(p.y)});
  }
  // Each side cuts what the previous one left.
  for (const Edge& edge : edgesOf(box)) kept = clippedTo(kept, edge);
  return kept.size() < 3 ? std::vector<Point>{} : kept;
}

}  // namespace quillmere
