/*
 * Turns a page's JSON list of menu entries into MenuEntry values and looks entries up by id.
 * Entries are checked in order, stopping at the first bad one. Errors name the entry by its
 * position counted from 1. Ids must be unique among items and check items; separators carry no id.
 */
#include "shell/services/menu/menu_entries.hpp"

#include <set>
#include <utility>

#include "shell/channel/arguments.hpp"
#include "shell/channel/errors.hpp"

namespace korvane::shell::services {

Result<std::vector<MenuEntry>> parse_menu_entries(const Json& items, std::string_view operation) {
  if (!items.is_array()) return channel::invalid_arguments_error(operation, "items", "a list of menu entries");
  std::vector<MenuEntry> entries;
  std::set<std::string, std::less<>> ids;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    // The position counts from 1, as in "menu entry 3 has no id".
    auto where = "menu entry " + std::to_string(i + 1);
    auto wrong = [&where](std::string_view fault) {
      return Error{where + std::string(fault), ErrorCategory::InvalidArguments};
    };
    auto kind = item.is_object() ? item.find("kind") : item.end();
    if (!item.is_object() || kind == item.end() || !kind->is_string()) return wrong(" has no kind");
    MenuEntry entry;
    const auto& name = kind->get_ref<const std::string&>();
    // A separator takes no other fields; any it has are ignored.
    if (name == "separator") {
      entry.kind = MenuEntry::Kind::Separator;
      entries.push_back(std::move(entry));
      continue;
    }
    if (name != "item" && name != "check") {
      return wrong(" is of an unknown kind: item, check or separator is required");
    }
    entry.kind = name == "check" ? MenuEntry::Kind::Check : MenuEntry::Kind::Item;
    auto id = item.find("id");
    auto text = item.find("text");
    if (id == item.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
      return wrong(" has no id");
    }
    if (text == item.end() || !text->is_string()) return wrong(" has no text");
    entry.id = id->get<std::string>();
    entry.text = text->get<std::string>();
    // enabled defaults to true and checked to false when absent. Both are read before either error
    // is returned.
    auto enabled = channel::bool_argument(item, operation, "enabled", true);
    auto checked = channel::bool_argument(item, operation, "checked", false);
    if (!enabled) return enabled.error();
    if (!checked) return checked.error();
    entry.enabled = *enabled;
    // checked is dropped for plain items, so an item sent with checked true is stored unchecked.
    entry.checked = entry.kind == MenuEntry::Kind::Check && *checked;
    // The duplicate check runs last, so an entry with other faults reports those first. Two items
    // both with id "open" fail at the second one.
    if (!ids.insert(entry.id).second) {
      return Error{"duplicate menu item id: " + entry.id, ErrorCategory::InvalidArguments};
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

const MenuEntry* find_menu_entry(const std::vector<MenuEntry>& entries, std::string_view id) {
  for (const auto& entry : entries) {
    // Separators are skipped and item ids are never empty, so an empty id finds nothing.
    if (entry.kind != MenuEntry::Kind::Separator && entry.id == id) return &entry;
  }
  return nullptr;
}

MenuEntry* find_menu_entry(std::vector<MenuEntry>& entries, std::string_view id) {
  // Reuses the const search; the pointer it returns points into the non-const vector passed here.
  return const_cast<MenuEntry*>(find_menu_entry(std::as_const(entries), id));
}

}  // namespace korvane::shell::services
