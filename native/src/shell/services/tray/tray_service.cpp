/*
 * Serves the page operations of the "tray" service, dispatching each call by name through the
 * handler table filled in the constructor. Icons live in `icons_` under the page's text id, and
 * each entry pairs the platform icon built by the injected factory with the id of the menu it
 * holds. `setup` must run before any operation, because it takes the menu service, the
 * application's default icon and its identifier. A menu is held from the menu service when its
 * icon is created. It is released when that icon is removed, at exit as well, or when creating the
 * icon fails.
 */
#include "shell/services/tray/tray_service.hpp"

#include "shell/app.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/channel/call.hpp"
#include "shell/services/image_json.hpp"

namespace korvane::shell::services {
namespace {

using channel::OperationCall;

}  // namespace

TrayService::TrayService(StatusIconFactory factory) : factory_(std::move(factory)) {
  operations_["new"] = [this](OperationCall& call) { create(call); };
  operations_["get_by_id"] = [this](OperationCall& call) {
    auto id = channel::string_argument(call.args, call.operation, "id");
    if (!id) return call.reply.reject(id.error().message);
    // Answers true or false for whether the id is present, and is never rejected for an unknown
    // id.
    call.reply.resolve(icons_.contains(*id));
  };
  operations_["remove_by_id"] = [this](OperationCall& call) {
    auto id = channel::string_argument(call.args, call.operation, "id");
    if (!id) return call.reply.reject(id.error().message);
    // Removing an id that is not there does nothing, so this resolves with null either way.
    remove(*id);
    call.reply.resolve(nullptr);
  };
  // Builds a handler from an argument key and a `StatusIcon` member-function pointer, so tooltip
  // and title share one lookup and one argument check; a nullopt text clears it on the icon.
  auto set_text = [this](std::string_view key, void (StatusIcon::*setter)(const std::optional<std::string>&)) {
    return [this, key, setter](OperationCall& call) {
      // `find` has already rejected the call when it returns null, so the handler only returns.
      Icon* icon = find(call);
      if (icon == nullptr) return;
      auto text = channel::optional_string_argument(call.args, call.operation, key);
      if (!text) return call.reply.reject(text.error().message);
      ((*icon->native).*setter)(*text);
      call.reply.resolve(nullptr);
    };
  };
  operations_["set_tooltip"] = set_text("tooltip", &StatusIcon::set_tooltip);
  operations_["set_title"] = set_text("title", &StatusIcon::set_title);
  operations_["set_icon"] = [this](OperationCall& call) {
    Icon* icon = find(call);
    if (icon == nullptr) return;
    // An absent or null `icon` falls back to the application's icon, so `set_icon` without one
    // restores it.
    auto image = image_argument(call, "icon");
    if (!image) return call.reply.reject(image.error().message);
    auto set = icon->native->set_image(*image);
    if (!set) return call.reply.reject(set.error().message);
    call.reply.resolve(nullptr);
  };
}

Result<void> TrayService::setup(App& app) {
  menus_ = app.service<MenuService>();
  // `menus_` is dereferenced in create and remove without a null check, which is why setup fails
  // here when the menu service is not registered yet.
  if (menus_ == nullptr) return Error{"tray: the menu service is not registered before it"};
  app_icon_ = app.context().default_window_icon;
  identifier_ = app.context().identity.identifier;
  return success();
}

Result<RgbaIcon> TrayService::image_argument(const OperationCall& call, std::string_view key) const {
  auto given = call.args.find(key);
  // A call without `icon`, or with `icon: null`, gets a copy of `app_icon_`; anything else must
  // parse as an image.
  if (given == call.args.end() || given->is_null()) return app_icon_;
  return parse_image(*given, call.operation, key);
}

void TrayService::create(OperationCall& call) {
  auto id = channel::string_argument(call.args, call.operation, "id");
  if (!id) return call.reply.reject(id.error().message);
  // A duplicate id is rejected before any menu is held, so nothing needs releasing on this path.
  if (icons_.contains(*id)) return call.reply.reject("tray icon exists: " + *id);
  auto tooltip = channel::optional_string_argument(call.args, call.operation, "tooltip");
  if (!tooltip) return call.reply.reject(tooltip.error().message);
  auto title = channel::optional_string_argument(call.args, call.operation, "title");
  if (!title) return call.reply.reject(title.error().message);
  auto image = image_argument(call, "icon");
  if (!image) return call.reply.reject(image.error().message);
  std::optional<int64_t> menu_id;
  NativeMenu* menu = nullptr;
  if (!channel::argument_absent(call.args, "menu")) {
    auto given = channel::integer_argument(call.args, call.operation, "menu");
    if (!given) return call.reply.reject(given.error().message);
    // Holds the menu on behalf of the calling view; a failing hold rejects before any icon is
    // made.
    auto held = menus_->hold(*given, call.caller.view);
    if (!held) return call.reply.reject(held.error().message);
    menu_id = *given;
    menu = *held;
  }
  // The page's id is the application's own; on the desktop it takes the identifier.
  auto native = factory_(identifier_ + "-" + *id, menu, *image);
  // With identifier app.example and id main, the desktop id is app.example-main. If the factory
  // fails, the menu held above is released so its hold does not outlive the failed call.
  if (!native) {
    if (menu_id) menus_->release(*menu_id);
    return call.reply.reject(native.error().message);
  }
  (*native)->set_tooltip(*tooltip);
  (*native)->set_title(*title);
  // The menu id is stored beside the icon so `remove` can release exactly the menu this icon
  // holds.
  icons_.emplace(*id, Icon{std::move(*native), menu_id});
  call.reply.resolve(nullptr);
}

void TrayService::remove(const std::string& id) {
  auto it = icons_.find(id);
  if (it == icons_.end()) return;
  // The menu id is copied out first because erasing destroys the entry that holds it.
  auto menu = it->second.menu;
  icons_.erase(it);  // the icon first, then the menu it showed
  if (menu) menus_->release(*menu);
}

TrayService::Icon* TrayService::find(OperationCall& call) {
  auto id = channel::string_argument(call.args, call.operation, "id");
  if (!id) {
    call.reply.reject(id.error().message);
    return nullptr;
  }
  auto it = icons_.find(*id);
  if (it == icons_.end()) {
    call.reply.reject("tray icon not found: " + *id);
    return nullptr;
  }
  return &it->second;
}

// Each pass removes the first entry, which erases it, so the loop ends once every icon and its
// menu are released.
void TrayService::on_exit(App&) {
  while (!icons_.empty()) remove(icons_.begin()->first);
}

}  // namespace korvane::shell::services
