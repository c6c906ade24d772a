#pragma once
// Pages fetched ahead of the run that reads them. A run reads its pages one after another, in
// the order its results are written; told which pages it will read, this fetches them before it
// asks, one thread per host, so that several hosts are read side by side, each at its own pace,
// while the run still reads (and writes) in its own order. What is fetched ahead and not yet
// read is bounded, in pages and in bytes.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "clients/core/http.h"
#include "clients/core/sites.h"

namespace metaweave {

/// Where the pages of the latest plan stand.
struct PlanCounts {
  std::size_t done = 0;  // had (or failed for good)
  std::size_t of = 0;
  /// The time the rest takes at the hosts' pace, side by side: the slowest host's share. None
  /// when a host has no pace and no page of it has been fetched yet to tell its speed.
  std::optional<std::chrono::seconds> left;
};

class PagePrefetch {
 public:
  /// `obtain` has one page (from the store or the network) as the run's source would; it is
  /// called on the prefetching threads, and on the caller's when it asks first.
  using Obtain = std::function<HttpResponse(const std::string& url)>;
  /// At most `pages` pages or `bytes` bytes fetched ahead and not yet taken.
  explicit PagePrefetch(Obtain obtain, std::size_t pages = 256, std::size_t bytes = 64u << 20);
  /// Stops the threads; a request under way is cut short.
  ~PagePrefetch();
  PagePrefetch(const PagePrefetch&) = delete;
  PagePrefetch& operator=(const PagePrefetch&) = delete;

  /// Adds `urls` to the pages fetched ahead, each host's in the order given, and makes them the
  /// plan that counts() tells of. `had(url)` says a page is at hand already: it counts as done
  /// and is not fetched.
  void expect(const std::vector<std::string>& urls,
              const std::function<bool(const std::string&)>& had);

  /// When `url` was expected and not yet taken: waits until it is had and hands it over, or
  /// throws what its fetch threw; `waiting()` is called about twice a second meanwhile (it may
  /// throw, to give up). A page still waiting its turn is fetched on the caller's thread.
  /// nullopt: not expected, or taken already.
  std::optional<HttpResponse> take(const std::string& url, const std::function<void()>& waiting);

  PlanCounts counts() const;

 private:
  enum class State { Pending, InFlight, Ready, Failed, Taken };
  struct Page {
    std::string origin;
    State state = State::Pending;
    HttpResponse response;
    std::exception_ptr failure;
    bool planned = false;  // in the latest plan
  };
  struct Host {
    std::vector<std::string> queue;  // in the order expected
    std::size_t next = 0;            // the next of `queue` to look at
    double rate = 0;                 // requests a second; 0: no pace
    std::chrono::steady_clock::duration spent{};
    std::size_t fetched = 0;
    std::thread worker;
  };

  void work(const std::string& origin);
  HttpResponse obtain_now(const std::string& url, Page& page, std::unique_lock<std::mutex>& lock);
  // Whether `url` (pending) is the next page its host's thread fetches.
  bool next_of_its_host(const std::string& url, const Page& page) const;
  // Waits until `page` leaves its state, half a second at most (then calls `waiting`).
  void wait_for_change(const std::string& url, const Page& page, std::unique_lock<std::mutex>& lock,
                       const std::function<void()>& waiting);
  bool room_ahead() const;
  // `page` is had, or failed for good, from InFlight as `state`.
  void settle(Page& page, State state);

  Obtain obtain_;
  // The sites of the run that made the prefetch: its threads read them (the pace of each).
  const Sites sites_ = current_sites();
  const std::size_t max_pages_, max_bytes_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::atomic<bool> stop_requests_{false};
  std::map<std::string, Page> pages_;
  std::map<std::string, Host> hosts_;
  std::size_t ahead_pages_ = 0, ahead_bytes_ = 0;
  // The latest plan, counted as its pages settle, so that counts() costs nothing of the plan's
  // length: it is asked as each page comes in, and a plan may hold a hundred thousand.
  std::vector<Page*> plan_;
  std::size_t plan_done_ = 0;
  std::map<std::string, std::size_t> plan_left_;  // by host: Pending or InFlight
};

}  // namespace metaweave
