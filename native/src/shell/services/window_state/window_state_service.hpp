#pragma once
// Saved window positions. Restores a window's remembered state when it is created,
// follows it while the program runs, and writes the file at exit (and when a page
// asks). Windows on the deny list are never restored and never saved.
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/service.hpp"
#include "shell/services/window_state/window_state_file.hpp"
#include "shell/window.hpp"

namespace korvane::shell::services {

// The saved position of a label, if there is one.
using SavedPosition = std::function<std::optional<PhysicalPosition>(std::string_view label)>;
// Where a new window without a saved position goes; nothing leaves it to the window system.
using NewWindowPlacer = std::function<std::optional<PhysicalPosition>(App& app, Window& window, SavedPosition saved)>;

struct WindowStateSettings {
  std::vector<std::string> denylist;
  uint32_t flags = state_flags::kAll;
  std::string file_name = std::string(kDefaultWindowStateFile);
  NewWindowPlacer place_new;
};

class WindowStateService final : public Service {
 public:
  static constexpr std::string_view kName = "window_state";

  // `config_root`: the per-user configuration folder; the file lies in its sub-folder
  // named after the application identifier.
  WindowStateService(WindowStateSettings settings, std::filesystem::path config_root);

  std::string_view name() const override { return kName; }
  Result<void> setup(App& app) override;
  void on_exit(App& app) override;
  const OperationTable& operations() const override { return operations_; }

  std::filesystem::path file_path() const { return folder_ / settings_.file_name; }
  Result<void> save(App& app, uint32_t flags);
  void restore(Window& window, uint32_t flags);

 private:
  bool tracked(const std::string& label) const;
  void capture(Window& window, uint32_t flags);
  void place_new(Window& window);
  void on_window_event(Window& window, WindowEvent& event);
  PhysicalPosition visible_position(Window& window, PhysicalPosition saved);

  WindowStateSettings settings_;
  std::filesystem::path config_root_;
  std::filesystem::path folder_;
  WindowStates states_;
  // Labels whose record holds a real position: read from the file, or seen on screen.
  std::set<std::string> placed_;
  bool folder_in_the_way_ = false;  // the file's path is a folder with something in it
  OperationTable operations_;
  App* app_ = nullptr;
};

}  // namespace korvane::shell::services
