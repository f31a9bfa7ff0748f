#pragma once
// Menus built by the pages. A menu belongs to the page that built it: the user's
// choices go to that page's callback only, and stop once the page loads a new
// document or its window goes. A status-bar icon may show a menu and keeps it
// while the icon lives, even when its page is gone.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "shell/service.hpp"
#include "shell/services/menu/menu_entries.hpp"

namespace korvane::shell::services {

// A menu of the platform. Choices reach the function given when it was made.
class NativeMenu {
 public:
  virtual ~NativeMenu() = default;
  virtual void set_text(const std::string& item, const std::string& text) = 0;
  // Moves the check mark without counting as a choice.
  virtual void set_checked(const std::string& item, bool checked) = 0;
};

using MenuChoice = std::function<void(const std::string& item)>;
using NativeMenuFactory =
    std::function<std::unique_ptr<NativeMenu>(const std::vector<MenuEntry>& entries, MenuChoice on_choice)>;

class MenuService final : public Service {
 public:
  static constexpr std::string_view kName = "menu";

  explicit MenuService(NativeMenuFactory factory);

  std::string_view name() const override { return kName; }
  Result<void> setup(App& app) override;
  void on_page_gone(App& app, events::ViewId view) override;
  const OperationTable& operations() const override { return operations_; }

  // For a status-bar icon: the calling page's menu `id`, from now on held by the icon.
  Result<NativeMenu*> hold(int64_t id, events::ViewId caller);
  // The icon that held the menu is gone, and the menu with it.
  void release(int64_t id);
  NativeMenu* find(int64_t id);

 private:
  struct Menu {
    events::ViewId owner = 0;  // 0 once its page is gone
    uint32_t callback_id = 0;
    std::vector<MenuEntry> entries;
    std::unique_ptr<NativeMenu> native;
    bool held = false;
  };

  // The item named by `item` of the calling page's own menu `id`; answers the call
  // (and gives no entry) when there is none.
  std::pair<Menu*, MenuEntry*> own_item(channel::OperationCall& call);
  void on_choice(int64_t id, const std::string& item);

  NativeMenuFactory factory_;
  App* app_ = nullptr;
  std::map<int64_t, Menu> menus_;
  int64_t next_id_ = 1;
  OperationTable operations_;
};

}  // namespace korvane::shell::services
