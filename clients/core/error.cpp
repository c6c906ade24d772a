/*
 * Builds the text of the program's errors: every Error passes its message through masked_addresses
 * before it is stored. FetchError composes its message from the cause, address, detail, status and
 * try count, then keeps those parts for callers.
 */
#include "clients/core/error.h"

#include "clients/core/address_mask.h"

namespace metaweave {

Error::Error(const std::string& what) : std::runtime_error(masked_addresses(what)) {}

namespace {
std::string after(int tries) {
  // A single try adds nothing; three tries add " (after 3 tries)".
  return tries > 1 ? " (after " + std::to_string(tries) + " tries)" : std::string();
}

std::string describe(FetchError::Cause cause, const std::string& url, const std::string& detail,
                     long status, int tries) {
  switch (cause) {
    case FetchError::Cause::HttpStatus:
      return "HTTP status " + std::to_string(status) + " for " + url + after(tries);
    case FetchError::Cause::Connection:
      return "cannot fetch " + url + ": " + detail + after(tries);
    case FetchError::Cause::NoTable:
      // A NoTable error with a detail uses it as the whole message, without the address.
      if (!detail.empty()) return detail;
      return std::string("no table on the page ").append(url);
  }
  return detail;
}
}  // namespace

FetchError::FetchError(Cause cause, std::string url, std::string detail, long http_status,
                       int tries)
    : Error(describe(cause, url, detail, http_status, tries)),
      cause_(cause),
      url_(std::move(url)),
      http_status_(http_status),
      tries_(tries) {}

}  // namespace metaweave
