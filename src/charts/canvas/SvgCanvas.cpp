// SVG elements for the canvas calls.
#include "charts/canvas/SvgCanvas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "charts/canvas/TextMeasure.h"

namespace quillmere {

namespace {

// Two decimals at most, without trailing zeros.
std::string number(double value) {
  // A value too long for the buffer makes to_chars fail; the text then stays empty and comes out
  // as "0".
  char text[48];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  std::string result(text, error == std::errc() ? end : text);
  // The decimal point stops the erasing, so 100.00 becomes "100." and then "100", while 12.50
  // becomes "12.5".
  result.erase(result.find_last_not_of('0') + 1);
  if (!result.empty() && result.back() == '.') result.pop_back();
  // A small negative such as -0.001 rounds to "-0.00" and is stripped to "-0", which is written as
  // plain zero.
  return result == "-0" || result.empty() ? "0" : result;
}

std::string colour(Rgb c) {
  // Room for the hash sign, six hex digits and the closing zero.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
  return text;
}

// Puts the value in as it stands; escaping is left to the caller.
std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + '"';
}

std::string attribute(const char* name, double value) { return attribute(name, number(value)); }

// Works through the input once, so the ampersand of an inserted entity is not escaped again. Bytes
// of multi-byte characters pass unchanged.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Two points (1,2) and (3.5,4) give "1,2 3.5,4".
std::string pointList(const std::vector<Point>& points) {
  std::string list;
  for (const Point& p : points) {
    if (!list.empty()) list += ' ';
    list += number(p.x) + ',' + number(p.y);
  }
  return list;
}

const char* anchorName(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::Start:
      return "start";
    case TextAnchor::Middle:
      return "middle";
    case TextAnchor::End:
      return "end";
  }
  return "start";
}

// A closed path around a box, for an outline drawn as a filled ring.
std::string boxPath(double left, double top, double right, double bottom) {
  std::string path = "M";
  path += number(left);
  path += ' ';
  path += number(top);
  path += 'H';
  path += number(right);
  path += 'V';
  path += number(bottom);
  path += 'H';
  path += number(left);
  path += 'Z';
  return path;
}

// A pen of width w covers w pixels starting w/2 before the pixel it is centred on.
struct PenSpan {
  int before;
  int after;
  double offset;  // from a pixel's left edge to the middle of the pen's span
};

// The pixel itself counts too, so before + 1 + after is w. Width 1 gives 0, 0 and offset 0.5;
// width 2 gives 1, 0 and 0; width 3 gives 1, 1 and 0.5.
PenSpan penSpan(int w) {
  const int before = w / 2;
  return {before, w - 1 - before, w / 2.0 - before};
}

}  // namespace

// The white background is an ordinary element with an area, so an opaque rectangle over the whole
// canvas replaces it.
SvgCanvas::SvgCanvas(int width, int height) : width_(width), height_(height) {
  add("<rect" + attribute("width", width) + attribute("height", height) +
          attribute("fill", colour(rgbOf(Color::White))) + "/>",
      Area{0, 0, static_cast<double>(width), static_cast<double>(height)});
}

void SvgCanvas::add(std::string markup, std::optional<Area> area) {
  elements_.push_back({std::move(markup), area});
}

// An element that only overlaps the box stays, and so does one without an area. Call this before
// adding the box's own elements: they have the same area and would be dropped as well.
void SvgCanvas::coverWith(const Area& opaque) {
  std::erase_if(elements_, [&](const Element& e) {
    return e.area && e.area->left >= opaque.left && e.area->top >= opaque.top &&
           e.area->right <= opaque.right && e.area->bottom <= opaque.bottom;
  });
}

void SvgCanvas::drawRectangle(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // x2 and y2 are exclusive, so equal corners enclose no pixel.
  if (x1 == x2 || y1 == y2) return;
  const int w = std::max(penWidth(), 1);
  const PenSpan pen = penSpan(w);
  // The last pixel is x2 - 1 and the pen reaches pen.after pixels beyond it, which puts the right
  // edge at x2 + pen.after. Rectangle(0,0,10,10) with width 3 covers -1 to 11.
  const Area covered{static_cast<double>(x1 - pen.before), static_cast<double>(y1 - pen.before),
                     static_cast<double>(x2 + pen.after), static_cast<double>(y2 + pen.after)};
  coverWith(covered);
  // The outline is the ring of pixels the pen covers, filled, so that its corners are
  // whole pixels in any renderer; a box one pixel across is all outline.
  std::string outline = boxPath(covered.left, covered.top, covered.right, covered.bottom);
  // The first pixel the pen leaves free. With corners 0 and 10 and width 3, the hole runs from 2
  // to 8, so the ring is three pixels thick on each side.
  const int innerLeft = x1 + pen.after + 1;
  const int innerTop = y1 + pen.after + 1;
  const int innerRight = x2 - 1 - pen.before;
  const int innerBottom = y2 - 1 - pen.before;
  if (innerLeft < innerRight && innerTop < innerBottom) {
    // The brush fills the box right under the ring; the path added afterwards paints over its rim.
    add("<rect" + attribute("x", x1) + attribute("y", y1) + attribute("width", x2 - x1) +
            attribute("height", y2 - y1) + attribute("fill", colour(rgbOf(brushColor()))) + "/>",
        covered);
    // Under the even-odd rule this second loop becomes a hole. Without it the path is a solid box
    // in the pen's colour.
    outline += boxPath(innerLeft, innerTop, innerRight, innerBottom);
  }
  add("<path" + attribute("d", outline) + attribute("fill", colour(rgbOf(penColor()))) +
          attribute("fill-rule", "evenodd") + "/>",
      covered);
}

// Does not call coverWith, because the corners of the box stay unpainted and what lies there must
// remain visible.
void SvgCanvas::drawEllipse(int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return;
  const int w = std::max(penWidth(), 1);
  // The outline runs through the middle of the box's first and last pixels.
  const double rx = (x2 - x1 - 1) / 2.0;
  const double ry = (y2 - y1 - 1) / 2.0;
  const double cx = (x1 + x2) / 2.0;
  const double cy = (y1 + y2) / 2.0;
  add("<ellipse" + attribute("cx", cx) + attribute("cy", cy) + attribute("rx", rx) +
          attribute("ry", ry) + attribute("fill", colour(rgbOf(brushColor()))) +
          attribute("stroke", colour(rgbOf(penColor()))) + attribute("stroke-width", w) + "/>",
      Area{cx - rx - w, cy - ry - w, cx + rx + w, cy + ry + w});
}

// Writes no element; the point is only the start for the next lineTo.
void SvgCanvas::moveTo(int x, int y) {
  currentX_ = x;
  currentY_ = y;
}

void SvgCanvas::lineTo(int x, int y) {
  // The current point moves on even when nothing is drawn, so the next line starts from here.
  const int fromX = std::exchange(currentX_, x);
  const int fromY = std::exchange(currentY_, y);
  const int w = std::max(penWidth(), 1);
  const PenSpan pen = penSpan(w);
  const std::string penColour = colour(rgbOf(penColor()));
  const Area area{
      static_cast<double>(std::min(fromX, x) - w), static_cast<double>(std::min(fromY, y) - w),
      static_cast<double>(std::max(fromX, x) + w), static_cast<double>(std::max(fromY, y) + w)};
  const int dx = x - fromX;
  const int dy = y - fromY;
  if (dx == 0 && dy == 0) {
    // A thin line leaves out its end pixel, so nothing; a wide one is its cap alone.
    if (w > 1) {
      // The cap is the square the pen covers: width 3 at pixel 10 spans 9 to 12.
      add("<rect" + attribute("x", fromX - pen.before) + attribute("y", fromY - pen.before) +
              attribute("width", w) + attribute("height", w) + attribute("fill", penColour) + "/>",
          area);
    }
    return;
  }
  std::string ends;
  if (w == 1) {
    // From the first pixel's near side to the last pixel's near side along the main
    // direction, so that the end pixel is left out.
    const double steps = std::max(std::abs(dx), std::abs(dy));
    // From 0 to 10 the shift is 0, and the stroke covers pixels 0 to 9. From 10 back to 0 it is 1,
    // so the stroke runs from 11 to 1 and leaves out pixel 0. Across the main direction of a
    // straight line the shift is 0.5, the middle of the pixel.
    const double backX = 0.5 - 0.5 * dx / steps;
    const double backY = 0.5 - 0.5 * dy / steps;
    ends = attribute("x1", fromX + backX) + attribute("y1", fromY + backY) +
           attribute("x2", x + backX) + attribute("y2", y + backY) + attribute("stroke-width", 1);
  } else {
    // The width of a square of side w seen along the line. A level line gives w; a diagonal one of
    // width 2 gives 2 * 2 / 1.41, about 2.83, the square's diagonal. The square caps extend past
    // both end points, so a wide line includes its end pixel.
    const double across = w * (std::abs(dx) + std::abs(dy)) / std::hypot(dx, dy);
    ends = attribute("x1", fromX + pen.offset) + attribute("y1", fromY + pen.offset) +
           attribute("x2", x + pen.offset) + attribute("y2", y + pen.offset) +
           attribute("stroke-width", across) + attribute("stroke-linecap", "square");
  }
  add("<line" + ends + attribute("stroke", penColour) + "/>", area);
}

// Has no area, so it stays in the document even when an opaque rectangle is drawn over it later.
// The same holds for the other plot shapes.
void SvgCanvas::polyline(const std::vector<Point>& points, Rgb color, double width) {
  add("<polyline" + attribute("points", pointList(points)) + attribute("fill", "none") +
          attribute("stroke", colour(color)) + attribute("stroke-width", width) +
          attribute("stroke-linejoin", "round") + "/>",
      std::nullopt);
}

void SvgCanvas::fillPolygon(const std::vector<Point>& points, Rgb color, double opacity) {
  std::string markup =
      "<polygon" + attribute("points", pointList(points)) + attribute("fill", colour(color));
  // Full opacity is the SVG default, so the attribute is left out.
  if (opacity < 1) markup += attribute("fill-opacity", opacity);
  add(markup + "/>", std::nullopt);
}

void SvgCanvas::fillCircle(Point centre, double radius, Rgb color, double opacity) {
  std::string markup = "<circle" + attribute("cx", centre.x) + attribute("cy", centre.y) +
                       attribute("r", radius) + attribute("fill", colour(color));
  if (opacity < 1) markup += attribute("fill-opacity", opacity);
  add(markup + "/>", std::nullopt);
}

void SvgCanvas::text(Point at, const std::string& text, const TextStyle& style) {
  std::string markup = "<text" + attribute("x", at.x) + attribute("y", at.y) +
                       attribute("font-size", style.size) + attribute("fill", colour(style.color));
  // Start is the SVG default and needs no attribute.
  if (style.anchor != TextAnchor::Start) {
    markup += attribute("text-anchor", anchorName(style.anchor));
  }
  if (style.vertical) {
    // A quarter turn about the text's own anchor makes it read upwards, which is the layout
    // TextMeasure::box assumes for vertical text.
    markup += attribute("transform", "rotate(-90 " + number(at.x) + ' ' + number(at.y) + ')');
  }
  add(markup + '>' + escaped(text) + "</text>", std::nullopt);
}

// Builds the text anew from the elements and changes nothing, so it can be called between
// drawings.
std::string SvgCanvas::document() const {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg";
  const auto length = [&](int pixels) {
    // 400 pixels at 40 per centimetre become "10cm". Only the outer size changes; the view box
    // stays in pixels, so the elements need no scaling.
    return pixelsPerCm_ ? number(pixels / *pixelsPerCm_) + "cm" : std::to_string(pixels);
  };
  // The text was laid out with the named font's advances, which have no kerning.
  svg += attribute("xmlns", "http://www.w3.org/2000/svg") + attribute("width", length(width_)) +
         attribute("height", length(height_)) +
         attribute("viewBox", "0 0 " + std::to_string(width_) + ' ' + std::to_string(height_)) +
         attribute("font-family", std::string(kPlotFontFamily) + ", " + kPlotFontFallbacks) +
         attribute("style", "font-kerning: none") + ">\n";
  // Later elements paint over earlier ones, so the drawing order has to be kept.
  for (const Element& e : elements_) svg += e.markup + '\n';
  return svg + "</svg>\n";
}

}  // namespace quillmere
