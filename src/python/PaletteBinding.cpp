// The colours of quillmere-sweep's plots, for figures drawn in Python: one palette for both.

#include <cstdio>
#include <string>

#include "charts/plots/PlotStyle.h"
#include "python/Bindings.h"

namespace py = pybind11;

namespace quillmere::python {

namespace {

// "#009E73", as matplotlib reads a colour.
std::string hexOf(Rgb colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
  return text;
}

py::dict strategyColours() {
  py::dict colours;
  colours["grabber"] = hexOf(kGrabberColour);
  colours["sharer"] = hexOf(kSharerColour);
  colours["punisher"] = hexOf(kPunisherColour);
  return colours;
}

py::tuple categoryColours() {
  py::list colours;
  for (std::size_t i = 0; i < kMaxColours; ++i)
    colours.append(hexOf(categoryColour(i, kMaxColours, false)));
  return py::tuple(colours);
}

}  // namespace

void bindPalette(py::module_& module) {
  module.def("strategy_colours", &strategyColours,
             "The plots' colour of each strategy by its column name, as '#RRGGBB'.");
  module.def("category_colours", &categoryColours,
             "The plots' colours of unordered values (games), in the order they take them.");
}

}  // namespace quillmere::python
