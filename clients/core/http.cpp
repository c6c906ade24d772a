#include "clients/core/http.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

#include "clients/core/atomic_file.h"
#include "clients/core/error.h"
#include "clients/core/version.h"

namespace metaweave {

namespace {

std::mutex settings_mutex;
HttpSettings current_settings;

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

// Sets the options every request shares and performs it; returns the status.
long perform(CURL* curl, const std::string& url, char* error_buffer) {
  const HttpSettings settings = http_settings();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent().c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings.connect_timeout.count()));
  // "Stalled": less than one byte a second over the whole stall period.
  const long stall_seconds =
      std::max<long>(1, static_cast<long>((settings.stall_timeout.count() + 999) / 1000));
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stall_seconds);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
  error_buffer[0] = '\0';

  CURLcode rc = curl_easy_perform(curl);
  if (rc != CURLE_OK) {
    std::string detail = error_buffer[0] ? error_buffer : curl_easy_strerror(rc);
    throw FetchError(FetchError::Cause::Connection, url, detail);
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) throw FetchError(FetchError::Cause::HttpStatus, url, {}, status);
  return status;
}

}  // namespace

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

HttpResponse http_get(const std::string& url) {
  CURL* curl = thread_handle();
  HttpResponse response;
  char error_buffer[CURL_ERROR_SIZE];
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, append_to_string);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  response.status = perform(curl, url, error_buffer);
  char* type = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
    response.content_type = type;
  return response;
}

void http_download(const std::string& url, const std::filesystem::path& path) {
  CURL* curl = thread_handle();
  AtomicFile file(path);
  char error_buffer[CURL_ERROR_SIZE];
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_to_file);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, file.stream());
  perform(curl, url, error_buffer);
  file.commit();
}

}  // namespace metaweave
