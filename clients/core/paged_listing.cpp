#include "clients/core/paged_listing.h"

#include <unordered_set>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"

namespace metaweave {

std::vector<std::string> paged_accessions(
    const std::function<std::string(int)>& page_url,
    const std::function<std::vector<std::string>(const std::string& page_text)>& scan,
    int page_cap) {
  std::vector<std::string> found;
  std::unordered_set<std::string> seen;
  for (int page = 1; page <= page_cap; ++page) {
    const std::vector<std::string> accessions = scan(fetch_page_text(page_url(page)));
    bool brings_new = false;
    for (const std::string& accession : accessions)
      if (seen.insert(accession).second) brings_new = true;
    // The sites' own end is a page without hits; a page of nothing new is the end of a site that
    // repeats its last page, or of hits that are only the page's frame. Either would go on for
    // ever.
    if (!brings_new) return found;
    found.insert(found.end(), accessions.begin(), accessions.end());
  }
  throw Error("the listing at " + page_url(1) + " still brought new accessions after " +
              std::to_string(page_cap) + " pages; it was not read to its end");
}

ResultTable paged_table(const std::function<std::string(int)>& page_url, int page_cap) {
  ResultTable stacked;
  std::vector<std::vector<Cell>> previous_rows;
  for (int page = 1; page <= page_cap; ++page) {
    ResultTable first = std::move(read_page_tables(page_url(page)).front());
    // The sites' own end is a table without rows; a page that repeats the one before is the end
    // of a site that clamps the page number to its last page, which would go on for ever.
    if (first.rows.empty() || (page > 1 && first.rows == previous_rows)) return stacked;
    previous_rows = first.rows;
    append_rows_into(stacked, std::move(first), /*renumber=*/true);
  }
  throw Error("the listing at " + page_url(1) + " still brought new rows after " +
              std::to_string(page_cap) + " pages; it was not read to its end");
}

}  // namespace metaweave
