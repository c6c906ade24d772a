#pragma once
// Addresses as they may be shown. A site setting may carry a login in its address
// (`http://user:password@proxy/…`, a mirror behind basic authentication); the request needs it,
// but no file, log line or message may hold it in the clear.

#include <string>
#include <string_view>

namespace metaweave {

/// `text` with the user information of every address in it masked: "user:password@" becomes
/// "user:***@", and a name alone before the "@" (often a token) becomes "***@". Everything else
/// is kept as it is; a text without such an address comes back unchanged.
std::string masked_addresses(std::string_view text);

}  // namespace metaweave
