#include <signal.h>

#include <atomic>
#include <iostream>

#include "app/cli/cli_app.h"
#include "app/cli/run_observer.h"

namespace {

// Ctrl-C (or a TERM from a scheduler) stops the run as a closed window does: its requests end,
// it stops at its next report, and its scratch folders go with it. A second signal ends the
// process at once.
metaweave::cli::RunObserver stopper;
std::atomic<int> stopped_by{0};

void on_stop_signal(int number) {
  stopped_by.store(number);
  stopper.stop.store(true);
}

void stop_on_signals() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
  std::vector<std::string> args(argv + 1, argv + argc);
  stop_on_signals();
  const int code = metaweave::cli::run_cli(args, std::cout, std::cerr, &stopper);
  // The shell's rule for a process ended by a signal.
  if (const int number = stopped_by.load()) return 128 + number;
  return code;
}
