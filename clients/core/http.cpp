#include "clients/core/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "clients/core/atomic_file.h"
#include "clients/core/error.h"
#include "clients/core/pacing.h"
#include "clients/core/sites.h"
#include "clients/core/text.h"
#include "clients/core/version.h"

namespace metaweave {

namespace {

std::mutex settings_mutex;
HttpSettings settings_from_environment() {
  HttpSettings settings;
  if (const char* file = std::getenv("CURL_CA_BUNDLE"); file && *file) settings.ca_file = file;
  return settings;
}

HttpSettings current_settings = settings_from_environment();

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One easy handle per thread, reused for every request the thread makes, so that consecutive
// requests to one site share a kept-alive connection instead of opening a new one each time.
struct ThreadHandle {
  CURL* curl = nullptr;
  ThreadHandle() {
    global_init();
    curl = curl_easy_init();
  }
  ~ThreadHandle() {
    if (curl) curl_easy_cleanup(curl);
  }
};

thread_local ThreadHandle* this_thread_handle = nullptr;
thread_local const std::atomic<bool>* stop_requests = nullptr;

bool stopped() {
  return stop_requests && stop_requests->load();
}

// curl's progress callback: a non-zero answer cuts the transfer.
int cut_when_stopped(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return stopped() ? 1 : 0;
}

FetchError stopped_error(const std::string& url, int tries) {
  return FetchError(FetchError::Cause::Connection, url, "stopped", 0, tries);
}

// Sleeps for `wait`, or less when the requests are stopped meanwhile.
void sleep_unless_stopped(std::chrono::milliseconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  while (!stopped()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(until - now, std::chrono::milliseconds(100)));
  }
}

CURL* thread_handle() {
  thread_local ThreadHandle handle;
  this_thread_handle = &handle;
  if (!handle.curl) throw Error("cannot start an HTTP session");
  curl_easy_reset(handle.curl);
  return handle.curl;
}

size_t append_to_string(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

size_t write_to_file(char* data, size_t size, size_t count, void* user) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(user)) * size;
}

// The headers of the last answer (after redirects), by lower-case name.
struct Headers {
  std::map<std::string, std::string> values;
};

size_t read_header(char* data, size_t size, size_t count, void* user) {
  auto& headers = *static_cast<Headers*>(user);
  const std::string line(data, size * count);
  // A new answer (a redirect's target) starts with its status line: forget the last one's.
  if (line.rfind("HTTP/", 0) == 0) headers.values.clear();
  if (auto colon = line.find(':'); colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    headers.values[name] = trim_white_space(line.substr(colon + 1));
  }
  return size * count;
}

// One try's outcome: an answer with its status, or a transport failure.
struct Try {
  long status = 0;
  CURLcode code = CURLE_OK;
  std::string detail;  // the transport failure's description
  Headers headers;
};

// The certificate file libcurl was built to use (on Debian the one of ca-certificates).
const std::string& built_in_ca_file() {
  static const std::string file = [] {
    std::string path;
    if (CURL* fresh = curl_easy_init()) {
      char* built_in = nullptr;
      if (curl_easy_getinfo(fresh, CURLINFO_CAINFO, &built_in) == CURLE_OK && built_in)
        path = built_in;
      curl_easy_cleanup(fresh);
    }
    return path;
  }();
  return file;
}

// What to do about a certificate the answer could not be checked with: on a bare system the
// trusted certificates are missing (libcurl only recommends their package); behind a proxy
// that shows its own, they are others.
std::string certificate_advice(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CACERT_BADFILE:
      return " (the certificates to check the site with cannot be read: install the package "
             "ca-certificates, with sudo apt-get install ca-certificates, or name a file of "
             "them in CURL_CA_BUNDLE)";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
      return " (the site's certificate is not signed by one this system trusts: without the "
             "package ca-certificates, install it; behind a proxy that shows certificates of "
             "its own, name them in CURL_CA_BUNDLE)";
    default:
      return {};
  }
}

// Sets the options every request shares and performs one try.
Try perform(CURL* curl, const std::string& url, const Validators& validators) {
  const HttpSettings settings = http_settings();
  char error_buffer[CURL_ERROR_SIZE];
  Try result;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
  // Redirects stay on the web: a "file:" or other scheme in a Location is refused.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent().c_str());
  // Compressed answers: an entry page is ten times smaller so. gzip is what the sites send;
  // offering brotli too costs a server far more time per page for little more gain.
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings.connect_timeout.count()));
  // "Stalled": less than the floor a second, on average over the whole stall period.
  const long stall_seconds =
      std::max<long>(1, static_cast<long>((settings.stall_timeout.count() + 999) / 1000));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, settings.low_speed_bytes));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stall_seconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.request_deadline.count()));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
  // A thread's handle serves request after request: the file is set on each, the built-in
  // one when the settings name none.
  const std::string& ca_file = settings.ca_file.empty() ? built_in_ca_file() : settings.ca_file;
  if (!ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file.c_str());
  if (stop_requests) {
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, cut_when_stopped);
  }
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, read_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.headers);
  curl_slist* request_headers = nullptr;
  if (!validators.etag.empty())
    request_headers =
        curl_slist_append(request_headers, ("If-None-Match: " + validators.etag).c_str());
  if (!validators.last_modified.empty())
    request_headers = curl_slist_append(request_headers,
                                        ("If-Modified-Since: " + validators.last_modified).c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, request_headers);
  error_buffer[0] = '\0';

  result.code = curl_easy_perform(curl);
  curl_slist_free_all(request_headers);
  if (result.code != CURLE_OK) {
    result.detail = error_buffer[0] ? error_buffer : curl_easy_strerror(result.code);
    result.detail += certificate_advice(result.code);
    return result;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  return result;
}

// Transport failures that a later try may not meet: the connection, the transfer.
bool transient(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return true;
    default:
      return false;
  }
}

bool transient(long status) {
  return status == 408 || status == 429 || status == 500 || status == 502 || status == 503 ||
         status == 504;
}

// The wait a Retry-After header asks for: seconds, or an HTTP date; nullopt when absent.
std::optional<std::chrono::milliseconds> retry_after(const Headers& headers) {
  auto it = headers.values.find("retry-after");
  if (it == headers.values.end() || it->second.empty()) return std::nullopt;
  const std::string& value = it->second;
  if (std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::chrono::seconds(std::stoll(value.substr(0, 12)));
  const time_t when = curl_getdate(value.c_str(), nullptr);
  if (when < 0) return std::nullopt;
  const auto wait = std::chrono::system_clock::from_time_t(when) - std::chrono::system_clock::now();
  return std::max(std::chrono::milliseconds(0),
                  std::chrono::duration_cast<std::chrono::milliseconds>(wait));
}

std::chrono::milliseconds backoff_before(int next_try, const HttpSettings& settings) {
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_real_distribution<double> jitter(0.5, 1.5);
  const double base = static_cast<double>(settings.backoff.count()) * (1 << (next_try - 2));
  return std::chrono::milliseconds(static_cast<long long>(base * jitter(random)));
}

// Whether a Cache-Control value holds the directive no-store (directives are separated by
// commas and may carry arguments; names are case-insensitive).
bool says_no_store(const std::string& cache_control) {
  std::size_t start = 0;
  while (start <= cache_control.size()) {
    std::size_t end = cache_control.find(',', start);
    if (end == std::string::npos) end = cache_control.size();
    std::string directive = trim_white_space(cache_control.substr(start, end - start));
    directive = directive.substr(0, directive.find('='));
    for (char& c : directive) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (trim_white_space(directive) == "no-store") return true;
    start = end + 1;
  }
  return false;
}

std::string header_value(const Headers& headers, const char* name) {
  auto it = headers.values.find(name);
  return it == headers.values.end() ? std::string() : it->second;
}

// Makes the tries of one request. `prepare` readies the handle's body sink for a try.
template <typename Prepare>
Fetched run_tries(const std::string& url, const Validators& validators, Prepare prepare) {
  const HttpSettings settings = http_settings();
  const auto start = std::chrono::steady_clock::now();
  // The KEGG service answers 403 after a burst: it is worth one more try after a pause.
  const bool kegg = url.rfind(kegg_rest(), 0) == 0;
  Fetched fetched;
  for (int attempt = 1;; ++attempt) {
    if (stopped()) throw stopped_error(url, attempt - 1);
    CURL* curl = thread_handle();
    prepare(curl, fetched.response);
    Try result;
    {
      const std::optional<PacedTurn> turn = wait_for_turn(url, stopped);
      if (!turn) throw stopped_error(url, attempt - 1);
      result = perform(curl, url, validators);
    }
    fetched.tries = attempt;
    const bool retry_status =
        result.code == CURLE_OK &&
        (transient(result.status) || (kegg && result.status == 403 && attempt == 1));
    const bool retry_transport = result.code != CURLE_OK && transient(result.code);
    std::optional<std::chrono::milliseconds> wait;
    if ((retry_status || retry_transport) && attempt < settings.max_tries) {
      wait = backoff_before(attempt + 1, settings);
      if (auto asked = retry_after(result.headers)) {
        if (*asked > settings.longest_retry_after)
          wait.reset();  // the server asks us to stay away: the tries end here
        else
          wait = std::max(*wait, *asked);
      }
    }
    // The tries of one URL end at its deadline: a wait that would pass it is not taken.
    if (wait && std::chrono::steady_clock::now() - start + *wait > settings.url_deadline)
      wait.reset();
    if (wait) {
      sleep_unless_stopped(*wait);
      continue;
    }
    if (stopped()) throw stopped_error(url, attempt);
    fetched.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (result.code != CURLE_OK)
      throw FetchError(FetchError::Cause::Connection, url, result.detail, 0, attempt);
    if (result.status >= 400)
      throw FetchError(FetchError::Cause::HttpStatus, url, {}, result.status, attempt);
    fetched.response.status = result.status;
    fetched.response.etag = header_value(result.headers, "etag");
    fetched.response.last_modified = header_value(result.headers, "last-modified");
    fetched.response.no_store = says_no_store(header_value(result.headers, "cache-control"));
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
      fetched.response.content_type = type;
    return fetched;
  }
}

}  // namespace

bool requests_stopped() {
  return stopped();
}

ScopedRequestStop::ScopedRequestStop(const std::atomic<bool>& stop) : previous_(stop_requests) {
  stop_requests = &stop;
}

ScopedRequestStop::~ScopedRequestStop() {
  stop_requests = previous_;
}

void close_thread_connections() {
  if (!this_thread_handle || !this_thread_handle->curl) return;
  curl_easy_cleanup(this_thread_handle->curl);
  this_thread_handle->curl = curl_easy_init();
}

HttpSettings http_settings() {
  std::lock_guard lock(settings_mutex);
  return current_settings;
}

void set_http_settings(const HttpSettings& settings) {
  std::lock_guard lock(settings_mutex);
  current_settings = settings;
}

const std::string& user_agent() {
  static const std::string agent = std::string("Metaweave/") + kVersion;
  return agent;
}

Fetched fetch(const std::string& url, const Validators& validators) {
  return run_tries(url, validators, [](CURL* curl, HttpResponse& response) {
    response.body.clear();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_to_string);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  });
}

HttpResponse http_get(const std::string& url) {
  return fetch(url).response;
}

void http_download(const std::string& url, const std::filesystem::path& path) {
  // A new temporary file for every try: a cut-short try leaves nothing in the next one.
  std::unique_ptr<AtomicFile> file;
  const Fetched fetched = run_tries(url, {}, [&](CURL* curl, HttpResponse&) {
    file.reset();
    file = std::make_unique<AtomicFile>(path);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_to_file);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file->stream());
  });
  // Only the resource itself replaces the file: a final answer outside 2xx (a redirect without
  // a target, say) carries no copy of it.
  const long status = fetched.response.status;
  if (status < 200 || status > 299)
    throw FetchError(FetchError::Cause::HttpStatus, url, {}, status, fetched.tries);
  file->commit();
}

}  // namespace metaweave
