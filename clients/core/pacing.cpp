#include "clients/core/pacing.h"

#include <algorithm>
#include <map>
#include <thread>

#include "clients/core/sites.h"

namespace metaweave {

namespace {

struct HostPacer {
  std::mutex turn;  // held for the length of a request
  std::chrono::steady_clock::time_point last_start{};
  bool started = false;
};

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

PacedTurn wait_for_turn(const std::string& url) {
  HostPacer& pacer = pacer_of(origin_of(url));
  std::unique_lock lock(pacer.turn);
  const double rate = rate_for(url);
  const auto now = std::chrono::steady_clock::now();
  if (rate > 0 && pacer.started) {
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    const auto next = pacer.last_start + interval;
    if (next > now) std::this_thread::sleep_until(next);
  }
  pacer.last_start = std::chrono::steady_clock::now();
  pacer.started = true;
  return PacedTurn(std::move(lock));
}

}  // namespace metaweave
