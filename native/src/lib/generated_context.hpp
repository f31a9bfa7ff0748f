#pragma once
// Written at build time by native/tools/korvane-gen from native/app.config.json and
// dist/ (see native/CMakeLists.txt).
#include "shell/context.hpp"

namespace korvane::generated {

const shell::assets::AssetTable& embedded_assets();
shell::AppContext build_context();

}  // namespace korvane::generated
