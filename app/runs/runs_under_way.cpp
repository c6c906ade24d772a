#include "app/runs/runs_under_way.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace metaweave {

namespace {
struct Registry {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<unsigned long, std::string> runs;  // by start order
  unsigned long next_id = 0;
};
// Never destroyed: a run's thread may still be leaving it while the program ends.
Registry& registry() {
  static Registry* const r = new Registry;
  return *r;
}
}  // namespace

std::vector<std::string> runs_under_way() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  for (const auto& [id, name] : r.runs) names.push_back(name);
  return names;
}

bool wait_until_no_runs(std::chrono::milliseconds limit) {
  Registry& r = registry();
  std::unique_lock lock(r.mutex);
  return r.changed.wait_for(lock, limit, [&] { return r.runs.empty(); });
}

RunUnderWay::RunUnderWay(std::string name) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  id_ = r.next_id++;
  r.runs.emplace(id_, std::move(name));
}

RunUnderWay::~RunUnderWay() {
  Registry& r = registry();
  // Told while the lock is held: once a waiter finds no run under way, the ended run's thread
  // touches the registry no more, and the program may end (and destroy it) at once.
  std::lock_guard lock(r.mutex);
  r.runs.erase(id_);
  r.changed.notify_all();
}

}  // namespace metaweave
