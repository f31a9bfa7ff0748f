#pragma once
// The `korvane` executable. A later launch hands over to the running instance from
// here, with nothing loaded but the C and C++ runtimes; in every other case the
// launcher becomes the full program (`korvane-shell` beside it) in this same
// process, with the same arguments and environment, and that program settles the
// rest (first launch, races between launches, failures).
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::launcher {

struct Settings {
  std::optional<std::filesystem::path> runtime_root;  // none: no fast path
  std::string identifier;
  uid_t user = 0;
  std::string cwd;
  std::filesystem::path shell;  // the full program

  // From this process: its runtime folder, the application identifier, its user,
  // working directory and executable.
  static Settings of_this_process();
};

// The application identifier that names the socket's folder.
std::string_view app_identifier();

// Whether the running instance took `argv` (argc entries) over.
bool handed_over(const Settings& settings, int argc, char** argv);

// Replaces the process with `program`, `argv` as given; returns only on failure.
using Exec = std::function<void(const std::filesystem::path& program, char** argv)>;
void exec_program(const std::filesystem::path& program, char** argv);

// The launcher's whole work: 0 once handed over, otherwise `exec` of the full
// program; 101 when even that fails.
int launch(const Settings& settings, int argc, char** argv, const Exec& exec = exec_program);

}  // namespace korvane::launcher
