#pragma once
// The sample web sites: a loopback HTTP server that answers like the seven sites, from the
// fixture pages under fixtures/<site>/, looked up by each site's routes (routes.h). Tests start
// one on a free port and point the site settings at it; demo mode and metaweave-sample-sites
// serve the same pages.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clients/core/sites.h"

namespace metaweave::sample_sites {

/// How to answer one path instead of serving it.
struct Failure {
  int status = 0;                      // answer with this HTTP status (0: serve normally)
  std::chrono::milliseconds delay{0};  // wait this long before answering
  bool reset = false;                  // close the connection before any of the body
  bool truncate = false;               // send half of the body, then close
  std::string retry_after = {};        // with `status`: the Retry-After header to send
  int times = 0;                       // fail the first `times` requests only (0: every one)
  bool drip = false;                   // send the body one byte every 200 ms
  bool redirect_loop = false;          // answer with a redirect to the same path
  /// Answer 200 with this body (no charset named) instead of the fixture.
  std::shared_ptr<const std::string> body = nullptr;
  std::string etag = {};           // serve normally with this ETag, answering a request
                                   // that holds it with 304 Not Modified
  std::string cache_control = {};  // the Cache-Control header to send with the answer
};

class Server {
 public:
  struct Options {
    std::filesystem::path fixtures = default_fixtures();
    /// Keep connections open between requests, as the real sites do. Off by default: a server
    /// that keeps connections open waits for them to time out when it stops.
    bool keep_alive = false;
    /// The port to serve on; 0: a free one.
    int port = 0;
  };

  /// Starts serving on a free port of 127.0.0.1.
  Server();
  explicit Server(Options options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  static std::filesystem::path default_fixtures();

  int port() const;
  /// "http://127.0.0.1:<port>"
  std::string base() const;
  /// Each site under its own prefix: base() + "/hmdb", "/lmdb", "/ymdb", "/t3db", "/smpdb",
  /// "/kegg", "/respect"; no home page, so that "About..." shows its own box.
  Sites sites() const;

  /// Every request received, as "path?query" (or "path"), in the order they arrived.
  std::vector<std::string> requests() const;
  /// When each of requests() arrived.
  std::vector<std::chrono::steady_clock::time_point> request_times() const;
  void clear_requests();

  /// Answers `path` (e.g. "/hmdb/metabolites/HMDB0000122") as `failure` says from now on.
  void fail(const std::string& path, Failure failure);
  /// Waits `delay` before answering every request (a slow site).
  void delay_every_request(std::chrono::milliseconds delay);
  void clear_failures();

  /// The User-Agent of the last request, empty when it sent none.
  std::string last_user_agent() const;
  /// The Accept-Encoding of the last request, empty when it sent none.
  std::string last_accept_encoding() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace metaweave::sample_sites
