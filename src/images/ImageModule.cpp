// Loading the image module from the running program's folder.
#include "images/ImageModule.h"

#include <dlfcn.h>

#include <filesystem>

namespace quillmere {

namespace {

// A build without Qt makes no module (see QUILLMERE_WITH_QT).
constexpr bool kImageModuleBuilt = QUILLMERE_IMAGE_MODULE_BUILT;

std::filesystem::path modulePath() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / kImageModuleFile;
}

}  // namespace

std::unique_ptr<ImageModule> loadImageModule(std::string& error) {
  if (!kImageModuleBuilt) {
    error =
        "PNG output needs the image module, which this build leaves out (built without Qt); "
        "ask for SVG instead";
    return nullptr;
  }
  const std::filesystem::path path = modulePath();
  // Never closed: Qt, once it has run, keeps handlers and caches to the end of the process.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = module ? dlsym(module, kImageModuleEntry) : nullptr;
  if (!entry) {
    error = "cannot load the image module '" + path.string() + "': " + dlerror();
    return nullptr;
  }
  using Entry = ImageModule* (*)();
  std::unique_ptr<ImageModule> images(reinterpret_cast<Entry>(entry)());
  if (!images) {
    error = "the image module '" + path.string() +
            "' gave no image writer: it is not the one built with this program";
  }
  return images;
}

}  // namespace quillmere
