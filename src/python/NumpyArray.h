// A vector handed to numpy without a copy: the array owns it from then on.
#pragma once

#include <pybind11/numpy.h>

#include <vector>

namespace quillmere::python {

template <typename T>
pybind11::array_t<T> numpyArray(std::vector<T>&& values, std::vector<pybind11::ssize_t> shape) {
  auto* owned = new std::vector<T>(std::move(values));
  const pybind11::capsule owner(owned,
                                [](void* vector) { delete static_cast<std::vector<T>*>(vector); });
  return pybind11::array_t<T>(std::move(shape), owned->data(), owner);
}

}  // namespace quillmere::python
