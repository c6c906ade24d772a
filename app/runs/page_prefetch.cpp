/*
 * Keeps one map of pages by URL and one of hosts by origin, guarded by one mutex and signalled
 * through one condition variable. expect queues each new URL on its host and starts that host's
 * worker once. work fetches queued pages while the bound has room. take hands a page to the run,
 * waiting on a worker or fetching the page itself. settle keeps the plan's tallies current for
 * counts.
 */
#include "app/runs/page_prefetch.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "clients/core/error.h"
#include "clients/core/pacing.h"

namespace metaweave {

PagePrefetch::PagePrefetch(Obtain obtain, std::size_t pages, std::size_t bytes)
    : obtain_(std::move(obtain)), max_pages_(pages), max_bytes_(bytes) {}

PagePrefetch::~PagePrefetch() {
  {
    std::lock_guard lock(mutex_);
    // stopping_ ends the workers' wait loop. stop_requests_ cuts short any obtain under way
    // through each worker's ScopedRequestStop.
    stopping_ = true;
    stop_requests_ = true;
  }
  changed_.notify_all();
  // Joined here because each worker uses hosts_, pages_ and the mutex, which are destroyed after
  // this.
  for (auto& [origin, host] : hosts_)
    if (host.worker.joinable()) host.worker.join();
}

void PagePrefetch::expect(const std::vector<std::string>& urls,
                          const std::function<bool(const std::string&)>& had) {
  std::lock_guard lock(mutex_);
  // Unmarking the old plan's pages keeps settle from counting them into the new plan's tallies.
  for (Page* page : plan_) page->planned = false;
  plan_.clear();
  plan_done_ = 0;
  plan_left_.clear();
  for (const std::string& url : urls) {
    auto [it, added] = pages_.try_emplace(url);
    Page& page = it->second;
    if (page.planned) continue;  // a repeat
    page.planned = true;
    plan_.push_back(&page);
    // A page from an earlier plan is not queued again. It counts as left while a worker or caller
    // may still settle it, and as done otherwise.
    if (!added) {
      if (page.state == State::Pending || page.state == State::InFlight)
        ++plan_left_[page.origin];
      else
        ++plan_done_;
      continue;
    }
    page.origin = origin_of(url);
    // A page already at hand is marked Taken, so take returns nullopt for it.
    if (had(url)) {
      page.state = State::Taken;
      ++plan_done_;
      continue;
    }
    ++plan_left_[page.origin];
    Host& host = hosts_[page.origin];
    // queue never shrinks (next only advances), so the pace is read from a host's first URL ever.
    if (host.queue.empty()) host.rate = rate_for(url);
    host.queue.push_back(url);
    // A worker runs until stopping, so later plans only append to its queue and notify.
    if (!host.worker.joinable())
      host.worker = std::thread([this, origin = page.origin] { work(origin); });
  }
  changed_.notify_all();
}

// Only Ready pages count, so each host's page in flight may go past the bound once, by its whole
// body.
bool PagePrefetch::room_ahead() const {
  return ahead_pages_ < max_pages_ && ahead_bytes_ < max_bytes_;
}

void PagePrefetch::work(const std::string& origin) {
  // The thread's requests end when the prefetch goes, however long their tries would take.
  ScopedRequestStop stop(stop_requests_);
  const ScopedSites sites(sites_);
  std::unique_lock lock(mutex_);
  Host& host = hosts_.at(origin);
  for (;;) {
    changed_.wait(lock,
                  [&] { return stopping_ || (host.next < host.queue.size() && room_ahead()); });
    if (stopping_) return;
    const std::string url = host.queue[host.next++];
    Page& page = pages_.at(url);
    // A page that take fetched itself, or that was had already, is passed over.
    if (page.state != State::Pending) continue;  // the run asked for it first
    page.state = State::InFlight;
    const auto start = std::chrono::steady_clock::now();
    // Unlocked during the fetch so take and the other hosts' workers go on.
    lock.unlock();
    HttpResponse response;
    std::exception_ptr failure;
    try {
      response = obtain_(url);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    // spent and fetched give counts a pace for hosts without a rate.
    host.spent += std::chrono::steady_clock::now() - start;
    ++host.fetched;
    if (failure) {
      settle(page, State::Failed);
      page.failure = failure;
    } else {
      settle(page, State::Ready);
      ahead_bytes_ += response.body.size();
      ++ahead_pages_;
      page.response = std::move(response);
    }
    changed_.notify_all();
  }
}

HttpResponse PagePrefetch::obtain_now(const std::string& url, Page& page,
                                      std::unique_lock<std::mutex>& lock) {
  // Success or failure, the page ends Taken, so a later take returns nullopt. A failure reaches
  // this caller only.
  page.state = State::InFlight;
  lock.unlock();
  try {
    HttpResponse response = obtain_(url);
    lock.lock();
    settle(page, State::Taken);
    changed_.notify_all();
    return response;
  } catch (...) {
    lock.lock();
    settle(page, State::Taken);
    changed_.notify_all();
    throw;
  }
}

void PagePrefetch::settle(Page& page, State state) {
  page.state = state;
  // Pages outside the latest plan change state without touching the tallies.
  if (!page.planned) return;
  ++plan_done_;
  --plan_left_[page.origin];
}

bool PagePrefetch::next_of_its_host(const std::string& url, const Page& page) const {
  // With no room the worker will not fetch, so the caller fetches the page itself.
  if (!room_ahead()) return false;
  const Host& host = hosts_.at(page.origin);
  for (std::size_t i = host.next; i < host.queue.size(); ++i) {
    const Page& ahead = pages_.at(host.queue[i]);
    if (ahead.state == State::Pending) return host.queue[i] == url;
  }
  return false;
}

void PagePrefetch::wait_for_change(const std::string& url, const Page& page,
                                   std::unique_lock<std::mutex>& lock,
                                   const std::function<void()>& waiting) {
  // Half a second at most, then `waiting`; a run that is stopped does not wait for the page,
  // as its own request would not.
  const State was = page.state;
  // Waits in 50 ms steps to check for a stop. A page that changes after 120 ms ends the third
  // step, and waiting is not called.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  bool came = false;
  while (!(came = changed_.wait_for(lock, std::chrono::milliseconds(50), [&] {
    return page.state != was;
  })) && std::chrono::steady_clock::now() < until)
    if (requests_stopped()) throw FetchError(FetchError::Cause::Connection, url, "stopped", 0, 0);
  if (!came) {
    // waiting may throw or take time, so the lock is released while it runs.
    lock.unlock();
    waiting();
    lock.lock();
  }
}

std::optional<HttpResponse> PagePrefetch::take(const std::string& url,
                                               const std::function<void()>& waiting) {
  std::unique_lock lock(mutex_);
  auto it = pages_.find(url);
  if (it == pages_.end()) return std::nullopt;
  Page& page = it->second;
  for (;;) {
    switch (page.state) {
      case State::Taken:
        return std::nullopt;
      case State::Pending:
        // The next page its host's thread fetches: that thread has it, so that a page fetched
        // ahead never takes the host's turn from the page the run waits for (at a slow pace, a
        // turn is long).
        if (next_of_its_host(url, page)) {
          wait_for_change(url, page, lock, waiting);
          break;
        }
        // Asked out of order, or held by the bound: fetched here.
        return obtain_now(url, page, lock);
      case State::Ready: {
        page.state = State::Taken;
        // Freeing its share of the bound and notifying lets a worker held back by the bound go on.
        ahead_bytes_ -= page.response.body.size();
        --ahead_pages_;
        HttpResponse response = std::move(page.response);
        page.response = {};
        changed_.notify_all();
        return response;
      }
      case State::Failed: {
        page.state = State::Taken;
        // Taken with the failure cleared, so a second take returns nullopt instead of throwing
        // again.
        std::exception_ptr failure = std::exchange(page.failure, nullptr);
        std::rethrow_exception(failure);
      }
      case State::InFlight:
        // Its host's thread has it under way, perhaps waiting out another run's turn at the
        // host.
        wait_for_change(url, page, lock, waiting);
        break;
    }
  }
}

PlanCounts PagePrefetch::counts() const {
  std::lock_guard lock(mutex_);
  PlanCounts counts;
  counts.of = plan_.size();
  counts.done = plan_done_;
  double longest = 0;
  for (const auto& [origin, pages] : plan_left_) {
    // Hosts with no pages left add nothing.
    if (pages == 0) continue;
    auto it = hosts_.find(origin);
    if (it == hosts_.end()) continue;
    const Host& host = it->second;
    double each = 0;
    // Example: at rate 2, ten pages left take 5 s. A host without a rate that fetched 4 pages in 8
    // s, with 3 left, takes 6 s. left is the larger, 6 s.
    if (host.rate > 0)
      each = 1.0 / host.rate;
    else if (host.fetched > 0)
      each = std::chrono::duration<double>(host.spent).count() / static_cast<double>(host.fetched);
    else
      return counts;  // no pace and nothing measured yet: no honest figure
    longest = std::max(longest, each * static_cast<double>(pages));
  }
  // Rounded up, so 0.4 s left reads as 1 s.
  counts.left = std::chrono::seconds(static_cast<long long>(std::ceil(longest)));
  return counts;
}

}  // namespace metaweave
