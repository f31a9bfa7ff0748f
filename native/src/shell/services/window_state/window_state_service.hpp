#pragma once
// Saved window positions. Restores a window's remembered state when it is created,
// follows it while the program runs, and writes the file at exit (and when a page
// asks). Windows on the deny list are never restored and never saved.
//
// A window without a saved position may be placed by the shell itself (`place_new`). As
// long as it stands where the shell put it, the shell may place it again (`arrange`,
// when a page asks after sizes or the reading direction changed), and its position is
// not saved: the next start places it anew. Once it is moved elsewhere (by the user,
// the window manager or a page) the place is someone's choice: kept and saved.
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
// Where the windows the shell placed itself go again, in their order, along the end edge of
// the reading direction given (true: right to left); nothing leaves one where it is.
using PlacedWindowsArranger = std::function<std::vector<std::optional<PhysicalPosition>>(
    App& app, const std::vector<Window*>& placed, bool right_to_left, SavedPosition saved)>;

// Every member has its default, so settings may name only what they change.
struct WindowStateSettings {
  std::vector<std::string> denylist{};
  uint32_t flags = state_flags::kAll;
  std::string file_name = std::string(kDefaultWindowStateFile);
  NewWindowPlacer place_new{};      // none: the window system places new windows
  PlacedWindowsArranger arrange{};  // none: the shell's places are never arranged again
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
  // Places the windows that stand where the shell put them again (see above).
  void arrange(bool right_to_left);

 private:
  // A window the shell placed itself.
  struct ShellPlace {
    std::string label;
    PhysicalPosition at;                  // where the shell last put it
    std::vector<PhysicalPosition> asked;  // moves asked for whose window events are still to come
    bool moved_away = false;              // someone else's choice, until it comes back to `at`
  };

  bool tracked(const std::string& label) const;
  void capture(Window& window, uint32_t flags);
  void place_new(Window& window);
  void put(Window& window, PhysicalPosition at);
  // The window's place while it stands where the shell put it, else null.
  ShellPlace* shell_place(const std::string& label);
  // False when the move was one the shell asked for, or came with a size it asked for.
  bool moved_by_others(const std::string& label, const WindowEvent& moved);
  SavedPosition saved_positions();
  void on_window_event(Window& window, WindowEvent& event);
  PhysicalPosition visible_position(Window& window, PhysicalPosition saved);

  WindowStateSettings settings_;
  std::filesystem::path config_root_;
  std::filesystem::path folder_;
  WindowStates states_;
  // Labels whose record holds a real position: read from the file, or seen on screen.
  std::set<std::string> placed_;
  std::vector<ShellPlace> shell_placed_;  // in the order the shell first placed them
  bool folder_in_the_way_ = false;        // the file's path is a folder with something in it
  OperationTable operations_;
  App* app_ = nullptr;
};

}  // namespace korvane::shell::services
