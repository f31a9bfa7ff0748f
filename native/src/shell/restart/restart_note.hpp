#pragma once
// What a run of the program that the web engine ended hands the run that takes its
// place in the same process (through the environment, which exec keeps): the ends
// so far, which windows were on screen, the helper processes of the run that ended,
// and how long to wait before starting.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::shell {

inline constexpr const char* kRestartNoteVariable = "KORVANE_RESTART_NOTE";

struct RestartNote {
  // When the engine ended the program: the steady clock's time since boot, which goes
  // on across exec.
  std::vector<std::chrono::milliseconds> ends;
  std::vector<std::string> shown;  // labels of the windows on screen
  std::vector<int> helpers;        // process ids of the web engine's processes
  std::chrono::milliseconds wait{0};

  bool operator==(const RestartNote&) const = default;
};

// "ends=1200,5400;shown=main;helpers=31,32;wait=1000"
std::string encode_restart_note(const RestartNote& note);
// None when `text` is not a note this program wrote.
std::optional<RestartNote> decode_restart_note(std::string_view text);

}  // namespace korvane::shell
