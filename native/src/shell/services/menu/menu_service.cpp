/*
 * Keeps the menus the pages build, each under a number counting up from 1. Each menu is tied to
 * the page that made it and backed by a native menu from the factory. Pages change an item's text
 * or check mark through own_item, which answers the call itself on any failure. A choice in the
 * native menu comes back through on_choice and goes to the owning page's callback. A status-bar
 * icon takes a menu with hold and ends it with release. on_page_gone drops a page's menus, except
 * that held ones are kept without an owner.
 */
#include "shell/services/menu/menu_service.hpp"

#include "shell/app.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/channel/call.hpp"

namespace korvane::shell::services {
namespace {

using channel::OperationCall;

Error menu_not_found(int64_t id) {
  return Error{"menu not found: " + std::to_string(id), ErrorCategory::NotFound};
}

}  // namespace

MenuService::MenuService(NativeMenuFactory factory) : factory_(std::move(factory)) {
  operations_["new"] = [this](OperationCall& call) {
    auto items = call.args.find("items");
    // With no items key a JSON null is passed, which the parser rejects as not a list.
    auto entries = parse_menu_entries(items != call.args.end() ? *items : Json(), call.operation);
    if (!entries) return call.reply.reject(entries.error().message);
    auto callback = channel::callback_id_argument(call.args, call.operation);
    if (!callback) return call.reply.reject(callback.error().message);
    auto id = next_id_++;
    // The factory sees the entries before they are moved into the map. The choice closure keeps
    // only the menu number, so once the menu is erased, on_choice does nothing.
    auto native = factory_(*entries, [this, id](const std::string& item) { on_choice(id, item); });
    menus_.emplace(id, Menu{call.caller.view, *callback, std::move(*entries), std::move(native), false});
    call.reply.resolve(id);
  };
  operations_["set_text"] = [this](OperationCall& call) {
    auto text = channel::string_argument(call.args, call.operation, "text");
    if (!text) return call.reply.reject(text.error().message);
    auto [menu, entry] = own_item(call);
    // own_item has already rejected the call, so returning here must not answer it again.
    if (entry == nullptr) return;
    // Both the stored entry and the native menu are updated, so later lookups and choices see the
    // same text.
    entry->text = *text;
    menu->native->set_text(entry->id, *text);
    call.reply.resolve(nullptr);
  };
  operations_["set_checked"] = [this](OperationCall& call) {
    auto checked = channel::bool_argument(call.args, call.operation, "checked");
    if (!checked) return call.reply.reject(checked.error().message);
    auto [menu, entry] = own_item(call);
    if (entry == nullptr) return;
    if (entry->kind != MenuEntry::Kind::Check) return call.reply.reject("not a check item: " + entry->id);
    entry->checked = *checked;
    // Set through the native menu without counting as a choice, so on_choice does not flip the
    // stored mark back.
    menu->native->set_checked(entry->id, *checked);
    call.reply.resolve(nullptr);
  };
}

Result<void> MenuService::setup(App& app) {
  app_ = &app;
  return success();
}

std::pair<MenuService::Menu*, MenuEntry*> MenuService::own_item(OperationCall& call) {
  auto id = channel::integer_argument(call.args, call.operation, "id");
  if (!id) {
    call.reply.reject(id.error().message);
    return {};
  }
  auto item = channel::string_argument(call.args, call.operation, "item");
  if (!item) {
    call.reply.reject(item.error().message);
    return {};
  }
  auto it = menus_.find(*id);
  // A page reaches only the menus it built itself.
  if (it == menus_.end() || it->second.owner != call.caller.view) {
    // A menu of another page gets the same not-found answer as one that does not exist.
    call.reply.reject(menu_not_found(*id));
    return {};
  }
  MenuEntry* entry = find_menu_entry(it->second.entries, *item);
  // In this case the menu is returned with a null entry, and the call is already answered.
  if (entry == nullptr) call.reply.reject("menu item not found: " + *item);
  return {&it->second, entry};
}

void MenuService::on_choice(int64_t id, const std::string& item) {
  auto it = menus_.find(id);
  // Choices are dropped for an erased menu, for one whose page is gone (owner 0), and before
  // setup.
  if (it == menus_.end() || it->second.owner == 0 || app_ == nullptr) return;
  if (auto* entry = find_menu_entry(it->second.entries, item);
      entry != nullptr && entry->kind == MenuEntry::Kind::Check) {
    entry->checked = !entry->checked;  // the menu flipped its mark
  }
  // The owning page's callback receives {"item": id}.
  app_->deliver_callback(it->second.owner, it->second.callback_id, Json{{"item", item}});
}

Result<NativeMenu*> MenuService::hold(int64_t id, events::ViewId caller) {
  auto it = menus_.find(id);
  if (it == menus_.end() || it->second.owner != caller) return menu_not_found(id);
  // Only one icon may show a menu at a time; a second hold fails until release.
  if (it->second.held) return Error{"menu " + std::to_string(id) + " is shown by another icon"};
  it->second.held = true;
  // The native menu stays owned by the map, and the pointer is valid until this menu is released
  // or erased.
  return it->second.native.get();
}

void MenuService::release(int64_t id) {
  // Erases the menu whoever its owner is.
  menus_.erase(id);
}

NativeMenu* MenuService::find(int64_t id) {
  auto it = menus_.find(id);
  return it != menus_.end() ? it->second.native.get() : nullptr;
}

void MenuService::on_page_gone(App&, events::ViewId view) {
  for (auto it = menus_.begin(); it != menus_.end();) {
    if (it->second.owner != view) {
      ++it;
    } else if (it->second.held) {
      // The held menu keeps its native menu for the icon. With owner 0, no page matches it in
      // own_item or hold.
      it->second.owner = 0;  // an icon still shows it; choosing does nothing now
      ++it;
    } else {
      it = menus_.erase(it);
    }
  }
}

}  // namespace korvane::shell::services
