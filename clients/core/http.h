#pragma once
// The one HTTP layer: every request of the program goes through here, so time-outs, the
// User-Agent and connection reuse are decided in one place.

#include <chrono>
#include <filesystem>
#include <string>

namespace metaweave {

struct HttpSettings {
  /// Longest wait for the connection to be made.
  std::chrono::milliseconds connect_timeout{30'000};
  /// A transfer that receives no byte for this long fails.
  std::chrono::milliseconds stall_timeout{120'000};
};

/// Process-wide settings; changing them affects requests started afterwards.
HttpSettings http_settings();
void set_http_settings(const HttpSettings& settings);

/// "Metaweave/<version>", sent with every request.
const std::string& user_agent();

struct HttpResponse {
  long status = 0;
  std::string body;
  std::string content_type;  // as the server sent it, may be empty
};

/// One GET of `url` exactly as given, following redirects. Fails with FetchError on a connection
/// failure or a status of 400 or above.
HttpResponse http_get(const std::string& url);

/// Closes the connections that the calling thread keeps open for its next requests (a server
/// that is about to stop need not wait for them to time out).
void close_thread_connections();

/// One GET of `url` whose body is saved to `path`, written whole (temporary file, then rename).
void http_download(const std::string& url, const std::filesystem::path& path);

}  // namespace metaweave
