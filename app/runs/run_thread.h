#pragma once
// Starting a run on its own worker thread: runs are not queued, any number may be under way.

#include <memory>
#include <thread>

#include "app/runs/run_host.h"
#include "app/runs/runs_under_way.h"

namespace metaweave {

/// Starts `run(*host)` on a new thread and returns at once; the run is under way (registered
/// under `name`) from before this returns until its thread ends. The thread keeps the host
/// alive until then, and is owned by the process's run threads (see own_run_thread), which
/// join it: none is left running unseen when the program ends.
template <typename Run>
void start_run_thread(const char* name, Run run, std::shared_ptr<RunHost> host) {
  auto under_way = std::make_shared<RunUnderWay>(name);
  own_run_thread([run, host = std::move(host), under_way = std::move(under_way)]() mutable {
    run(*host);
    // The host goes before the registration, so that whoever waits for the run to end finds
    // its host released too.
    host.reset();
    under_way.reset();
  });
}

}  // namespace metaweave

/// Defines RUN_thread, the companion of the run function RUN: it starts RUN on a thread of its
/// own, under way under RUN's name.
#define METAWEAVE_RUN_COMPANION(run)                            \
  void run##_thread(std::shared_ptr<metaweave::RunHost> host) { \
    metaweave::start_run_thread(#run, run, std::move(host));    \
  }
