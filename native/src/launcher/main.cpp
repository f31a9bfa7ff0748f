/*
 * Runs launch with this process's settings and returns its exit status.
 */
#include "launcher/launcher.hpp"

int main(int argc, char** argv) {
  return korvane::launcher::launch(korvane::launcher::Settings::of_this_process(), argc, argv);
}
