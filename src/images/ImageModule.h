// The image module: the one way the programs make PNG. It draws with Qt and lives in a
// shared object loaded only when a PNG is asked for, so that a run, a sweep or an MPI rank
// that writes none never loads Qt or GL.
#pragma once

#include <memory>
#include <string>

#include "images/PngImage.h"

namespace quillmere {

class ImageModule {
 public:
  virtual ~ImageModule() = default;

  // A white image; the module must outlive it.
  virtual std::unique_ptr<PngImage> image(int width, int height) = 0;
};

// The module's file, looked for beside the running program, and its one entry point, a
// function without arguments returning a new ImageModule.
inline constexpr const char* kImageModuleFile = "quillmere-images.so";
inline constexpr const char* kImageModuleEntry = "quillmere_open_image_module";

// Null, with `error` set to one line saying why, when the module cannot be loaded or this
// build leaves it out.
std::unique_ptr<ImageModule> loadImageModule(std::string& error);

}  // namespace quillmere
