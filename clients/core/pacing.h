#pragma once
// Pacing per host: the public sites are shared by a whole research community, so the program
// sends each host at most its rate of requests a second, and one request at a time. One pacer
// per host (scheme, host and port), shared by every run of the process.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace metaweave {

/// "https://hmdb.ca:443" of "https://hmdb.ca/metabolites/X": the host a request goes to. The
/// port is the scheme's when the URL names none.
std::string origin_of(const std::string& url);

/// The requests-a-second setting that governs `url`: that of the site whose base address the
/// URL starts with (the longest such), else the default of the public sites. 0: no limit.
double rate_for(const std::string& url);

struct HostPacer;

/// Held for the length of one request: while it is held, no other request goes to the host,
/// and it was taken no sooner than 1/rate after the previous request to the host began.
class PacedTurn {
 public:
  PacedTurn(PacedTurn&& other) noexcept;
  PacedTurn& operator=(PacedTurn&&) = delete;
  ~PacedTurn();

 private:
  friend std::optional<PacedTurn> wait_for_turn(const std::string& url,
                                                const std::function<bool()>& stopped);
  explicit PacedTurn(HostPacer& pacer) : pacer_(&pacer) {}
  HostPacer* pacer_;
};

/// Waits until a request to the host of `url` may begin, and holds the host until the turn
/// goes out of scope. Gives up, with nothing, soon after `stopped()` turns true: a run that is
/// stopped does not wait for another run's request to the host, however long it takes.
std::optional<PacedTurn> wait_for_turn(const std::string& url,
                                       const std::function<bool()>& stopped);

}  // namespace metaweave
