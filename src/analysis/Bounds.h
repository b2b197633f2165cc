// The range a quantity cannot leave, such as [0, 1] for a share.
#pragma once

namespace quillmere {

struct Bounds {
  double low;
  double high;
};

}  // namespace quillmere
