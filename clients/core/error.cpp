#include "clients/core/error.h"

namespace metaweave {

namespace {
std::string describe(FetchError::Cause cause, const std::string& url, const std::string& detail,
                     long status) {
  switch (cause) {
    case FetchError::Cause::HttpStatus:
      return "HTTP status " + std::to_string(status) + " for " + url;
    case FetchError::Cause::Connection:
      return "cannot fetch " + url + ": " + detail;
    case FetchError::Cause::NoTable:
      return "no table on the page " + url;
  }
  return detail;
}
}  // namespace

FetchError::FetchError(Cause cause, std::string url, std::string detail, long http_status)
    : Error(describe(cause, url, detail, http_status)),
      cause_(cause),
      url_(std::move(url)),
      http_status_(http_status) {}

}  // namespace metaweave
