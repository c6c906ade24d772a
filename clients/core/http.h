#pragma once
// The one HTTP layer: every request of the program goes through here, so time-outs, the
// User-Agent, compressed answers, pacing per host and retries are decided in one place.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

namespace metaweave {

struct HttpSettings {
  /// Longest wait for the connection to be made.
  std::chrono::milliseconds connect_timeout{30'000};
  /// A try that receives less than `low_speed_bytes` a second over this long fails: a stalled
  /// server, or one that sends a byte now and then.
  std::chrono::milliseconds stall_timeout{30'000};
  long low_speed_bytes = 1024;
  /// The longest one try may take, whatever comes.
  std::chrono::milliseconds request_deadline{300'000};
  /// The longest all the tries of one URL may take together, back-off included.
  std::chrono::milliseconds url_deadline{900'000};
  /// Tries of one request, the first included.
  int max_tries = 4;
  /// The wait before the second try; each later one doubles it (with jitter of ±50 %).
  std::chrono::milliseconds backoff{1'000};
  /// A Retry-After longer than this ends the tries.
  std::chrono::milliseconds longest_retry_after{300'000};
  /// The certificates HTTPS answers are checked against, instead of the system's (the package
  /// ca-certificates): for a proxy that shows certificates of its own. Empty: the system's.
  /// CURL_CA_BUNDLE sets it, as it does for curl.
  std::string ca_file = {};
};

/// Process-wide settings; changing them affects requests started afterwards.
HttpSettings http_settings();
void set_http_settings(const HttpSettings& settings);

/// "Metaweave/<version>", sent with every request.
const std::string& user_agent();

struct HttpResponse {
  long status = 0;
  std::string body;
  std::string content_type;   // as the server sent it, may be empty
  std::string etag;           // may be empty
  std::string last_modified;  // may be empty
  /// The answer said "Cache-Control: no-store": it may serve the run that asked, but no store
  /// kept across runs may hold it.
  bool no_store = false;
};

/// What a revalidating request sends: the validators of the copy we hold.
struct Validators {
  std::string etag = {};
  std::string last_modified = {};
  bool empty() const { return etag.empty() && last_modified.empty(); }
};

/// One request as it went: the answer, how many tries it took, how long they took in all.
struct Fetched {
  HttpResponse response;  // status 304 only when validators were sent and the copy holds
  int tries = 0;
  std::chrono::milliseconds elapsed{0};
};

/// A GET of `url` exactly as given, following redirects, paced for its host and retried: a
/// failed connection, a time-out, a reset or cut-short transfer and the statuses 408, 429, 500,
/// 502, 503 and 504 are tried again (a 403 of the KEGG service once), up to max_tries, after
/// an exponential back-off or the server's Retry-After. Fails with FetchError when the tries
/// are spent or the answer is another status of 400 or above.
Fetched fetch(const std::string& url, const Validators& validators = {});

/// fetch(url).response.
HttpResponse http_get(const std::string& url);

/// While it lives, the requests of the calling thread end soon after `*stop` turns true: a
/// transfer under way is cut, a back-off wait is cut short, and the request fails with a
/// FetchError of Cause::Connection ("stopped"). For a run that is being stopped: its fetches
/// ahead must not hold it for minutes.
class ScopedRequestStop {
 public:
  explicit ScopedRequestStop(const std::atomic<bool>& stop);
  ~ScopedRequestStop();
  ScopedRequestStop(const ScopedRequestStop&) = delete;
  ScopedRequestStop& operator=(const ScopedRequestStop&) = delete;

 private:
  const std::atomic<bool>* previous_;
};

/// Whether the calling thread's requests are to stop now (see ScopedRequestStop): a thread that
/// waits for a request another thread makes for it stops waiting as its own would stop.
bool requests_stopped();

/// Closes the connections that the calling thread keeps open for its next requests (a server
/// that is about to stop need not wait for them to time out).
void close_thread_connections();

/// A GET of `url` as fetch() makes it, whose body is saved to `path`, written whole. Only a
/// complete 2xx answer replaces the file; any other fails with FetchError and leaves it as it was.
void http_download(const std::string& url, const std::filesystem::path& path);

}  // namespace metaweave
