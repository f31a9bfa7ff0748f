#pragma once
// What the pages may set on the web engine they all share: the language it uses for
// its own texts and formats (dates and times in form fields, Intl's default).
#include "shell/service.hpp"

namespace korvane::shell::services {

class WebViewService final : public Service {
 public:
  static constexpr std::string_view kName = "webview";

  WebViewService();

  std::string_view name() const override { return kName; }
  const OperationTable& operations() const override { return operations_; }

 private:
  OperationTable operations_;
};

// A language tag the engine is given: a letter first, then letters, digits and hyphens,
// 2 to 35 characters ("he-IL", "en-GB").
bool is_language_tag(std::string_view tag);

}  // namespace korvane::shell::services
