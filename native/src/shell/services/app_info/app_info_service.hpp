#pragma once
// What the pages may know of the application: its name, version, identifier and
// default window icon.
#include "shell/service.hpp"

namespace korvane::shell::services {

class AppInfoService final : public Service {
 public:
  static constexpr std::string_view kName = "app";

  AppInfoService();

  std::string_view name() const override { return kName; }
  const OperationTable& operations() const override { return operations_; }

 private:
  OperationTable operations_;
};

}  // namespace korvane::shell::services
