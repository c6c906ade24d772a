#pragma once
// A paged listing read page by page: the sites' results lists, mass listings and browse
// catalogues go on until a page brings nothing.

#include <functional>
#include <string>
#include <vector>

#include "clients/core/result_table.h"

namespace metaweave {

/// The longest listing that paged_accessions reads.
inline constexpr int kPageCap = 1000;

/// The accessions of a paged listing, pages in order. Asks page 1, 2, … one at a time through
/// the calling thread's page source (`page_url(n)`: the address of page n) and appends what
/// `scan` finds on each. Stops at the first page that gives no accession, or none that earlier
/// pages did not already give (a site that answers every page past the end with its last page,
/// or shows an accession in its frame on every page); that page is not added. A page that does
/// bring a new accession is added whole, repeats of earlier pages included. Fails with
/// FetchError when a page cannot be fetched, and with Error when page `page_cap` still brings new
/// accessions; no partial result either way.
std::vector<std::string> paged_accessions(
    const std::function<std::string(int)>& page_url,
    const std::function<std::vector<std::string>(const std::string& page_text)>& scan,
    int page_cap = kPageCap);

/// The rows of the first table of every page of a paged listing, stacked in page order and
/// labelled 0, 1, 2, … (the columns as append_rows joins them). Asks page 1, 2, … one at a time
/// with read_page_tables. Stops at the first page whose first table has no rows, or the same
/// rows as the page before (a site that answers every page past the end with its last page);
/// that page is not added. A first page without rows gives the empty table. Fails with
/// FetchError when a page cannot be fetched or holds no table, and with Error when page
/// `page_cap` still brings new rows; no partial result either way.
ResultTable paged_table(const std::function<std::string(int)>& page_url, int page_cap = kPageCap);

}  // namespace metaweave
