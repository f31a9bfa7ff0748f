/*
 * Process entry point; korvane::run never returns, so main has no return.
 */
#include "lib/start_up.hpp"

int main(int argc, char** argv) {
  korvane::run(argc, argv);
}
