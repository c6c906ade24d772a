#pragma once
// The runs under way in this process, by name: the companions register each run before its
// thread starts and remove it when the thread ends, so that a test (or the program at exit) can
// wait until runs have ended instead of guessing how long they take.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace metaweave {

/// The names of the runs under way, in the order they started.
std::vector<std::string> runs_under_way();

/// Waits until no run is under way, at most `limit`; true when none is.
bool wait_until_no_runs(std::chrono::milliseconds limit);

/// Runs `body` on a thread that the process's run threads own: threads that have ended are
/// joined as later ones start, and join_run_threads() joins the rest.
void own_run_thread(std::function<void()> body);
/// Joins the run threads once no run is under way (at most `limit` of waiting for that); true
/// when every one is joined. For the program's end, after its windows told their runs to stop.
bool join_run_threads(std::chrono::milliseconds limit);

/// Registers a run for the life of this object.
class RunUnderWay {
 public:
  explicit RunUnderWay(std::string name);
  ~RunUnderWay();
  RunUnderWay(const RunUnderWay&) = delete;
  RunUnderWay& operator=(const RunUnderWay&) = delete;

 private:
  unsigned long id_;
};

}  // namespace metaweave
