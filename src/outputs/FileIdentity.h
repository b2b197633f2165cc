// Whether two paths name one file: by device and inode when it exists, so that "./a", a link
// to a and a hard link to a are all a; by the normalised absolute path when it does not yet.
#pragma once

#include <string>

namespace quillmere {

// "device:inode" of an existing file, else its normalised absolute path.
std::string fileIdentity(const std::string& path);

bool sameFile(const std::string& a, const std::string& b);

}  // namespace quillmere
