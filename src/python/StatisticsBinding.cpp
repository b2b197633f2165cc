// Student's t from the analysis library, for the confidence intervals of a sweep's summary.
#include "analysis/StudentT.h"
#include "python/Bindings.h"

namespace py = pybind11;

namespace quillmere::python {

void bindStatistics(py::module_& module) {
  module.def("t_quantile", &studentTQuantile, py::arg("probability"), py::arg("degrees"),
             "The t with P(T <= t) = probability for Student's t with the given degrees of "
             "freedom; NaN for degrees that are not positive and finite.");
}

}  // namespace quillmere::python
