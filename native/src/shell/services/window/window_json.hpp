#pragma once
// Window-system geometry as the pages receive it.
#include "shell/core/geometry.hpp"
#include "shell/core/json.hpp"

namespace korvane::shell::services {

Json position_json(PhysicalPosition position);
Json size_json(PhysicalSize size);
// {name, position, size, work_area: {position, size}, scale_factor}
Json monitor_json(const Monitor& monitor);
Json monitor_json(const std::optional<Monitor>& monitor);

}  // namespace korvane::shell::services
