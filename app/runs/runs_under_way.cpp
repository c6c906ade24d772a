#include "app/runs/runs_under_way.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace metaweave {

namespace {
struct Registry {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<unsigned long, std::string> runs;  // by start order
  unsigned long next_id = 0;
  struct Owned {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;  // its body has returned: joining it is at once
  };
  std::vector<Owned> threads;  // the run threads not joined yet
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

namespace {
// At the program's end (std::exit): the threads whose runs have ended are joined; one still
// under way (a program that ends without waiting for its runs) is let go, as it would have been.
void settle_run_threads_at_exit() {
  Registry& r = registry();
  std::vector<Registry::Owned> threads;
  {
    std::lock_guard lock(r.mutex);
    std::swap(threads, r.threads);
  }
  for (Registry::Owned& owned : threads) {
    if (owned.ended->load())
      owned.thread.join();
    else
      owned.thread.detach();
  }
}
}  // namespace

void own_run_thread(std::function<void()> body) {
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { std::atexit(settle_run_threads_at_exit); });
  auto ended = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([body = std::move(body), ended]() mutable {
    body();
    body = nullptr;
    ended->store(true);
  });
  Registry& r = registry();
  std::vector<std::thread> done;
  {
    std::lock_guard lock(r.mutex);
    // The threads whose runs have ended are joined now (only those: joining a live one here,
    // on the window's thread, could wait for a report the window must serve), so that the
    // threads of a long session do not pile up.
    std::vector<Registry::Owned> live;
    for (auto& owned : r.threads) {
      if (owned.ended->load())
        done.push_back(std::move(owned.thread));
      else
        live.push_back(std::move(owned));
    }
    r.threads = std::move(live);
    r.threads.push_back({std::move(thread), std::move(ended)});
  }
  for (std::thread& t : done) t.join();
}

bool join_run_threads(std::chrono::milliseconds limit) {
  if (!wait_until_no_runs(limit)) return false;
  Registry& r = registry();
  std::vector<Registry::Owned> threads;
  {
    std::lock_guard lock(r.mutex);
    std::swap(threads, r.threads);
  }
  // Each has left its run: joining waits only for its last steps.
  for (Registry::Owned& owned : threads) owned.thread.join();
  return true;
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
