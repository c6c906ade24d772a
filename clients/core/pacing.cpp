/*
 * Paces requests per origin: each origin gets one HostPacer, so only one request to it is under
 * way at a time, and its starts are spaced by the rate of the longest configured site base the URL
 * falls under. wait_for_turn waits until the host is free, marks it busy, waits out the rest of
 * the interval since the last start, and returns a PacedTurn. Destroying that turn frees the host
 * and wakes one waiter. Both waits look at the stop callback every 50 ms and give the host back
 * when stopped.
 */
#include "clients/core/pacing.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "clients/core/sites.h"

namespace metaweave {

struct HostPacer {
  std::mutex mutex;
  std::condition_variable freed;
  bool busy = false;  // a request to the host is under way, or waits out its pace
  std::chrono::steady_clock::time_point last_start{};
  // False until the first turn is granted, so the first request to a host waits out no interval.
  bool started = false;
};

namespace {

// How often a waiting request looks whether it was stopped: the stop is a flag, which nothing
// signals.
constexpr std::chrono::milliseconds kStopPoll{50};

// Pacers are made on first use and never removed, so the returned reference stays valid after the
// lock is released.
HostPacer& pacer_of(const std::string& origin) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<HostPacer>> pacers;
  std::lock_guard lock(mutex);
  auto& pacer = pacers[origin];
  if (!pacer) pacer = std::make_unique<HostPacer>();
  return *pacer;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::string origin_of(const std::string& url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string::npos) return url;
  const std::string scheme = lower(url.substr(0, scheme_end));
  const auto host_start = scheme_end + 3;
  auto host_end = url.find_first_of("/?#", host_start);
  std::string authority = lower(
      url.substr(host_start, host_end == std::string::npos ? host_end : host_end - host_start));
  if (auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  const bool has_port =
      authority.find(':', authority.rfind(']') == std::string::npos ? 0 : authority.rfind(']')) !=
      std::string::npos;
  if (!has_port) authority += scheme == "https" ? ":443" : scheme == "http" ? ":80" : "";
  return scheme + "://" + authority;
}

double rate_for(const std::string& url) {
  const Sites sites = current_sites();
  const std::pair<const std::string*, double> bases[] = {
      {&sites.hmdb, sites.rates.hmdb},      {&sites.lmdb, sites.rates.lmdb},
      {&sites.ymdb, sites.rates.ymdb},      {&sites.t3db, sites.rates.t3db},
      {&sites.smpdb, sites.rates.smpdb},    {&sites.kegg_rest, sites.rates.kegg},
      {&sites.respect, sites.rates.respect}};
  std::size_t longest = 0;
  double rate = SiteRates{}.hmdb;
  for (const auto& [base, base_rate] : bases) {
    const bool under =
        url.compare(0, base->size(), *base) == 0 &&
        (url.size() == base->size() || url[base->size()] == '/' || url[base->size()] == '?');
    if (under && base->size() > longest) {
      longest = base->size();
      rate = base_rate;
    }
  }
  return rate;
}

PacedTurn::PacedTurn(PacedTurn&& other) noexcept : pacer_(std::exchange(other.pacer_, nullptr)) {}

PacedTurn::~PacedTurn() {
  if (!pacer_) return;
  {
    std::lock_guard lock(pacer_->mutex);
    pacer_->busy = false;
  }
  pacer_->freed.notify_one();
}

std::optional<PacedTurn> wait_for_turn(const std::string& url,
                                       const std::function<bool()>& stopped) {
  HostPacer& pacer = pacer_of(origin_of(url));
  const double rate = rate_for(url);
  std::unique_lock lock(pacer.mutex);
  while (!pacer.freed.wait_for(lock, kStopPoll, [&] { return !pacer.busy; }))
    if (stopped()) return std::nullopt;
  // The host is this request's from here, through its pace: no other takes the gap.
  pacer.busy = true;
  // A rate of 0 or less means no spacing. At rate 2 the interval is 0.5 s, so a last start at 10.0
  // s gives a next start at 10.5 s.
  if (rate > 0 && pacer.started) {
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    const auto next = pacer.last_start + interval;
    for (auto now = std::chrono::steady_clock::now(); now < next;
         now = std::chrono::steady_clock::now()) {
      if (stopped()) {
        pacer.busy = false;
        lock.unlock();
        pacer.freed.notify_one();
        return std::nullopt;
      }
      // The lock is let go while this waits, but busy stays set, so no other request can take the
      // gap.
      pacer.freed.wait_for(lock,
                           std::min<std::chrono::steady_clock::duration>(next - now, kStopPoll));
    }
  }
  // Set when the turn is granted, so the interval runs from start to start, however long each
  // request lasts.
  pacer.last_start = std::chrono::steady_clock::now();
  pacer.started = true;
  return PacedTurn(pacer);
}

}  // namespace metaweave
