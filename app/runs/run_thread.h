#pragma once
// Starting a run on its own worker thread: runs are not queued, any number may be under way.

#include <memory>
#include <thread>

#include "app/runs/run_host.h"
#include "app/runs/task_frame.h"

namespace metaweave {

/// Starts `run(*host)` on a new thread and returns at once. The thread keeps the host alive
/// until the run ends.
template <typename Run>
void start_run_thread(Run run, std::shared_ptr<RunHost> host) {
  std::thread([run, host = std::move(host)] { run(*host); }).detach();
}

}  // namespace metaweave
