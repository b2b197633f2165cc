// An image module whose entry gives nothing, as a module of another build might.
#include "images/ImageModule.h"

extern "C" __attribute__((visibility("default"))) quillmere::ImageModule*
quillmere_open_image_module() {
  return nullptr;
}
