#include "shell/services/window_state/window_state_service.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <utility>

#include "korvane/glib_owners.hpp"
#include "shell/app.hpp"
#include "shell/channel/arguments.hpp"
#include "shell/context.hpp"
#include "shell/services/window/window_options.hpp"
#include "shell/services/window_state/fit_on_screen.hpp"

namespace korvane::shell::services {
namespace {

uint32_t flags_argument(const Json& args, uint32_t fallback) {
  auto it = args.find("flags");
  return it != args.end() && it->is_number_unsigned() ? it->get<uint32_t>() & state_flags::kAll : fallback;
}

// Moves asked for whose events may still come: beyond these, the oldest are forgotten.
constexpr std::size_t kAskedKept = 8;

}  // namespace

WindowStateService::WindowStateService(WindowStateSettings settings, std::filesystem::path config_root)
    : settings_(std::move(settings)), config_root_(std::move(config_root)) {
  operations_["file_name"] = [this](channel::OperationCall& call) { call.reply.resolve(settings_.file_name); };
  operations_["save"] = [this](channel::OperationCall& call) {
    auto saved = save(call.app, flags_argument(call.args, settings_.flags));
    if (!saved) return call.reply.reject(saved.error().message);
    call.reply.resolve(nullptr);
  };
  operations_["arrange"] = [this](channel::OperationCall& call) {
    auto right_to_left = right_to_left_argument(call.args, call.operation);
    if (!right_to_left) return call.reply.reject(right_to_left.error().message);
    arrange(*right_to_left);
    call.reply.resolve(nullptr);
  };
  operations_["restore"] = [this](channel::OperationCall& call) {
    auto label = channel::string_argument(call.args, call.operation, "label");
    if (!label) return call.reply.reject(label.error().message);
    if (Window* window = call.app.find_window_by_label(*label)) {
      restore(*window, flags_argument(call.args, settings_.flags));
    }
    call.reply.resolve(nullptr);
  };
}

bool WindowStateService::tracked(const std::string& label) const {
  return std::find(settings_.denylist.begin(), settings_.denylist.end(), label) == settings_.denylist.end();
}

Result<void> WindowStateService::setup(App& app) {
  app_ = &app;
  folder_ = config_root_ / app.context().identity.identifier;
  // Whatever is in the way is reported and replaced at exit; until then the program
  // starts without positions. A folder is replaced only when it is empty: one with
  // something in it is reported once and left alone, and positions are not saved.
  std::error_code ignored;
  auto status = std::filesystem::symlink_status(file_path(), ignored);
  const bool folder = std::filesystem::is_directory(status);
  if (folder && g_rmdir(file_path().c_str()) != 0) {
    folder_in_the_way_ = true;
    std::cerr << "window state: " << file_path().string()
              << " is a folder with something in it; window positions are not saved while it is there\n";
  } else if (folder || !std::filesystem::exists(status)) {
    // A first start (or an empty folder, now gone): nothing to read.
  } else if (auto text = read_window_state_file(file_path().string()); !text) {
    std::cerr << "window state: " << file_path().string() << ": " << text.error().message << "\n";
  } else if (auto parsed = parse_window_states(*text); !parsed) {
    std::cerr << "window state: " << file_path().string() << ": " << parsed.error().message << "\n";
  } else {
    states_ = std::move(*parsed);
    for (const auto& [label, record] : states_) placed_.insert(label);
  }
  app.add_window_listener([this](Window& window, WindowEvent& event) { on_window_event(window, event); });
  return success();
}

void WindowStateService::on_window_event(Window& window, WindowEvent& event) {
  const auto& label = window.label();
  if (!tracked(label)) return;
  switch (event.kind()) {
    case WindowEvent::Kind::Created:
      if (placed_.contains(label)) {
        restore(window, settings_.flags);
      } else {
        states_.try_emplace(label);
        place_new(window);
      }
      break;
    case WindowEvent::Kind::Moved:
      if (settings_.flags & state_flags::kPosition) {
        states_[label].x = event.position().x;
        states_[label].y = event.position().y;
        if (moved_by_others(label, event)) {
          placed_.insert(label);
        } else {
          placed_.erase(label);
        }
      }
      break;
    case WindowEvent::Kind::Destroyed:
      std::erase_if(shell_placed_, [&](const ShellPlace& place) { return place.label == label; });
      break;
    default:
      break;
  }
}

SavedPosition WindowStateService::saved_positions() {
  return [this](std::string_view label) -> std::optional<PhysicalPosition> {
    auto it = states_.find(std::string(label));
    if (it == states_.end() || !placed_.contains(it->first)) return std::nullopt;
    return PhysicalPosition{it->second.x, it->second.y};
  };
}

void WindowStateService::place_new(Window& window) {
  if (!settings_.place_new || app_ == nullptr || !(settings_.flags & state_flags::kPosition)) return;
  auto place = settings_.place_new(*app_, window, saved_positions());
  if (!place) return;
  std::erase_if(shell_placed_, [&](const ShellPlace& known) { return known.label == window.label(); });
  shell_placed_.push_back({window.label(), *place, {}, false});
  put(window, *place);
}

void WindowStateService::put(Window& window, PhysicalPosition at) {
  ShellPlace* place = shell_place(window.label());
  if (place == nullptr || !window.set_position(at)) return;
  place->at = at;
  place->asked.push_back(at);
  if (place->asked.size() > kAskedKept) place->asked.erase(place->asked.begin());
}

WindowStateService::ShellPlace* WindowStateService::shell_place(const std::string& label) {
  auto it = std::find_if(shell_placed_.begin(), shell_placed_.end(),
                         [&](const ShellPlace& place) { return place.label == label; });
  return it == shell_placed_.end() || it->moved_away ? nullptr : &*it;
}

bool WindowStateService::moved_by_others(const std::string& label, const WindowEvent& moved) {
  auto it = std::find_if(shell_placed_.begin(), shell_placed_.end(),
                         [&](const ShellPlace& place) { return place.label == label; });
  if (it == shell_placed_.end()) return true;
  const PhysicalPosition to = moved.position();
  // One of the shell's own moves answered, perhaps after later ones were asked for or
  // answered: the others are still to come.
  if (auto seen = std::find(it->asked.begin(), it->asked.end(), to); seen != it->asked.end()) {
    it->asked.erase(seen);
    return false;
  }
  // The window system keeping a grown window on screen: still the shell's to place.
  if (moved.with_new_size()) return it->moved_away;
  // Back where the shell put it (a zoomed window returning): the shell's again.
  it->moved_away = to != it->at;
  it->asked.clear();
  return it->moved_away;
}

void WindowStateService::arrange(bool right_to_left) {
  if (!settings_.arrange || app_ == nullptr || !(settings_.flags & state_flags::kPosition)) return;
  std::vector<Window*> windows;
  for (const auto& place : shell_placed_) {
    if (place.moved_away) continue;
    if (Window* window = app_->find_window_by_label(place.label)) windows.push_back(window);
  }
  auto places = settings_.arrange(*app_, windows, right_to_left, saved_positions());
  for (std::size_t i = 0; i < windows.size() && i < places.size(); ++i) {
    if (!places[i]) continue;
    // Compared with where it is: the window system may have moved it to fit a new size.
    auto now = windows[i]->outer_position();
    if (!now || *now != *places[i]) put(*windows[i], *places[i]);
  }
}

void WindowStateService::restore(Window& window, uint32_t flags) {
  const auto& label = window.label();
  if (!tracked(label) || !placed_.contains(label)) return;
  const auto& record = states_[label];
  if (flags & settings_.flags & state_flags::kPosition) {
    (void)window.set_position(visible_position(window, {record.x, record.y}));
  }
}

// The monitor under the window's middle, else under its corner, else the primary one.
PhysicalPosition WindowStateService::visible_position(Window& window, PhysicalPosition saved) {
  auto size = window.outer_size();
  PhysicalSize outer = size ? *size : PhysicalSize{1, 1};
  std::optional<Monitor> monitor;
  if (app_ != nullptr) {
    for (auto [x, y] : {std::pair{saved.x + outer.width / 2.0, saved.y + outer.height / 2.0},
                        std::pair{double(saved.x), double(saved.y)}}) {
      if (auto found = app_->monitor_at_point(x, y); found && *found) {
        monitor = **found;
        break;
      }
    }
  }
  if (!monitor) {
    if (auto primary = window.primary_monitor(); primary && *primary) monitor = **primary;
  }
  return monitor ? fit_on_monitor(saved, outer, *monitor) : saved;
}

void WindowStateService::capture(Window& window, uint32_t flags) {
  if (!(flags & settings_.flags & state_flags::kPosition) || !window.is_visible()) return;
  // Where the shell put it: placed anew at the next start.
  if (shell_place(window.label()) != nullptr) return;
  auto position = window.outer_position();
  if (!position) return;
  auto& record = states_[window.label()];
  record.x = position->x;
  record.y = position->y;
  placed_.insert(window.label());
}

Result<void> WindowStateService::save(App& app, uint32_t flags) {
  // The user's alone, also a folder an earlier version made open to others, and also
  // while a folder holds the file's place.
  if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0 || g_chmod(folder_.c_str(), 0700) != 0) {
    return Error{"window state: cannot create " + folder_.string() + ": " + g_strerror(errno)};
  }
  if (folder_in_the_way_) return Error{"window state: " + file_path().string() + " is a folder"};
  for (Window* window : app.windows()) {
    if (tracked(window->label())) capture(*window, flags);
  }
  // A window that was never on screen has no position worth keeping yet.
  WindowStates placed;
  for (const auto& [label, record] : states_) {
    if (placed_.contains(label) && tracked(label)) placed.emplace(label, record);
  }
  auto text = serialize_window_states(placed);
  GErrorSlot error;
  if (!g_file_set_contents(file_path().c_str(), text.data(), static_cast<gssize>(text.size()), error.out())) {
    return Error{"window state: " + error.message()};
  }
  return success();
}

void WindowStateService::on_exit(App& app) {
  // A folder in the way was reported at the start.
  if (auto saved = save(app, settings_.flags); !saved && !folder_in_the_way_)
    std::cerr << saved.error().message << "\n";
}

}  // namespace korvane::shell::services
