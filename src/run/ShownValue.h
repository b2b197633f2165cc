// Values typed by a user, made safe to echo in a one-line message.
#pragma once

#include <string>
#include <string_view>

namespace quillmere {

// Control characters escaped (\n, \r, \t, \x1b; C1 controls as \u0085), bytes that are not
// UTF-8 as \xff, and anything after the first 40 characters replaced by "…".
std::string shownValue(std::string_view value);

// shownValue between single quotes.
std::string quotedValue(std::string_view value);

// A whole message escaped like a value but never cut, so that it stays one line.
std::string shownMessage(std::string_view message);

// A file's path escaped like a value but never cut: the user needs all of it.
std::string quotedPath(std::string_view path);

}  // namespace quillmere
