#pragma once
// The entries of a menu as a page describes them: items, check items and
// separators, in the order shown. Item ids are unique within a menu.
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::services {

struct MenuEntry {
  enum class Kind { Item, Check, Separator };
  Kind kind = Kind::Item;
  std::string id;  // empty for a separator
  std::string text;
  bool enabled = true;
  bool checked = false;
};

Result<std::vector<MenuEntry>> parse_menu_entries(const Json& items, std::string_view operation);

// The entry with this id, or null.
const MenuEntry* find_menu_entry(const std::vector<MenuEntry>& entries, std::string_view id);
MenuEntry* find_menu_entry(std::vector<MenuEntry>& entries, std::string_view id);

}  // namespace korvane::shell::services
