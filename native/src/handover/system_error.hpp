#pragma once
#include <string>

namespace korvane::platform {

// "No such file or directory (os error 2)": how system errors read.
std::string system_error_text(int error_number);

}  // namespace korvane::platform
