#pragma once
#include <nlohmann/json.hpp>

namespace korvane {
using Json = nlohmann::json;
}
