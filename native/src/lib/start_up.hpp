#pragma once

namespace korvane {

// The whole body of the process: configures the shell, builds the application
// context, and runs the event loop until the application exits. Fatal start-up
// failures end the process with status 101.
[[noreturn]] void run(int argc, char** argv);

}  // namespace korvane
