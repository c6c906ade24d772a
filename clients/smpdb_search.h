#pragma once
// Reading SMPDB's search answers: the pathway ids a results page names, whether its pager links
// a next page, and the pages of one search read in turn.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace metaweave::SMPDB {

/// The most pages one search reads.
inline constexpr int kSearchPageCap = 999;

/// Every "SMP" followed by seven ASCII digits in `text`, markup and scripts included, as
/// "SMP" and those seven digits (what follows them is not looked at: "SMP" and eight digits
/// gives the first seven). Each id once, in the order of its first appearance.
std::vector<std::string> scan_pathway_ids(std::string_view text);

/// Whether the page's pager links a next page: an <a> element with an address (not empty, not
/// a bare "#") whose rel names "next" or whose text, leaving out everything but letters, is
/// "next" in any case ("Next ›"), and which is not marked disabled. A "next" in a script, in
/// plain text, or in a pager's disabled "Next" that links nowhere does not count.
bool links_next_page(std::string_view html);

/// The distinct pathway ids of a paged search: page 1, 2, … (`page_url(n)`: the address of
/// page n) read one at a time through the calling thread's page source. Goes on to the next
/// page only while the page read links a next page and adds an id that earlier pages did not
/// give; ends after page `page_cap` whatever it shows. A page that cannot be fetched fails
/// with its FetchError, dropping what earlier pages gave.
std::vector<std::string> read_search_pages(const std::function<std::string(int)>& page_url,
                                           int page_cap = kSearchPageCap);

}  // namespace metaweave::SMPDB
