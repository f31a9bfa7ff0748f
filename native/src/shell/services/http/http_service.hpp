#pragma once
// HTTP for the pages: a page names each exchange with an id of its own (`rid`),
// sends the request, reads the body, and may cancel either while it waits. The
// exchanges of a page end when it loads a new document or its window goes.
#include <libsoup/soup.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "korvane/glib_owners.hpp"
#include "shell/service.hpp"
#include "shell/services/http/exchange.hpp"

namespace korvane::shell::services {

class HttpService final : public Service {
 public:
  static constexpr std::string_view kName = "http";

  // `data_root`: the per-user data folder; the cookie jar lies in its sub-folder
  // named after the application identifier.
  explicit HttpService(std::filesystem::path data_root);

  std::string_view name() const override { return kName; }
  Result<void> setup(App& app) override;
  void on_page_gone(App& app, events::ViewId view) override;
  const OperationTable& operations() const override { return operations_; }

  std::filesystem::path cookie_file() const { return cookie_file_; }

 private:
  using Key = std::pair<events::ViewId, int64_t>;

  void fetch(channel::OperationCall& call);
  std::shared_ptr<HttpExchange> find(const channel::OperationCall& call, int64_t rid);

  std::filesystem::path data_root_;
  std::filesystem::path cookie_file_;
  GObjectPtr<SoupSession> session_;
  std::map<Key, std::shared_ptr<HttpExchange>> exchanges_;
  OperationTable operations_;
};

}  // namespace korvane::shell::services
