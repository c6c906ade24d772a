#include "clients/metabolome/searches.h"

#include <algorithm>
#include <cmath>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/paged_listing.h"
#include "clients/core/query.h"

namespace metaweave {

// clang-format off
// Site, accession form, searcher, all pages read, the "returned no results" test; the mass
// listing's path and whether it takes status filters; the MS search's database value (YMDB and
// T3DB send HMDB's) and whether it sorts by adduct.
const SiteSearches kHmdbSearches{&kHmdbSite, kHmdbAccession, nullptr,       false, false,
                                 "/structures/search/metabolites/mass?",     true,  "HMDB", true};
const SiteSearches kLmdbSearches{&kLmdbSite, kLmdbAccession, "metabolites", false, true,
                                 "/structures/search/metabolites/mass?",     true,  "LMDB", false};
const SiteSearches kYmdbSearches{&kYmdbSite, kYmdbAccession, "compounds",   false, true,
                                 "/structures/search/compounds/mass?",       false, "HMDB", true};
const SiteSearches kT3dbSearches{&kT3dbSite, kT3dbAccession, "compounds",   true,  true,
                                 "/structures/search/small_molecules/mass?", false, "HMDB", true};
// clang-format on

const std::vector<std::string> kHmdbSearchers{"metabolites", "diseases", "pathways", "proteins",
                                              "reactions"};

namespace {

const std::vector<std::string> kStatusFilters{"quantified", "detected", "expected"};

bool one_of(const std::vector<std::string>& choices, const std::string& value) {
  return std::find(choices.begin(), choices.end(), value) != choices.end();
}

// ` searcher argument should be a string from ["metabolites",…,"reactions"] `, the blanks at
// both ends included, as users of the program know it.
std::string searcher_message() {
  std::string list;
  for (const std::string& s : kHmdbSearchers) list += (list.empty() ? "\"" : ",\"") + s + "\"";
  return " searcher argument should be a string from [" + list + "] ";
}

std::vector<std::string> read_pages(
    const std::string& base_request, bool all_pages,
    const std::function<std::vector<std::string>(const std::string& page_text)>& scan) {
  if (!all_pages) return scan(fetch_page_text(base_request));
  return paged_accessions([&](int page) { return base_request + page_piece(page); }, scan);
}

}  // namespace

namespace {
std::string text_search_request(const SiteSearches& searches, const std::string& query,
                                const std::string& searcher) {
  return searches.site->base_address() + "/unearth/q?" +
         encode_query({{"utf8", "\xE2\x9C\x93"},
                       {"query", query},
                       {"searcher", searches.searcher ? searches.searcher : searcher}});
}
}  // namespace

bool more_results_than_read(const SiteSearches& searches, const std::string& query,
                            const std::string& searcher) {
  if (searches.all_pages) return false;
  // The results pager links the next page with rel="next"; the last page has no such link.
  const std::string text = fetch_page_text(text_search_request(searches, query, searcher));
  return text.find("rel=\"next\"") != std::string::npos;
}

std::vector<std::string> text_search(const SiteSearches& searches, const std::string& query,
                                     const std::string& searcher) {
  if (!searches.searcher && !one_of(kHmdbSearchers, searcher))
    throw ArgumentError(searcher_message());
  const std::string base_request = text_search_request(searches, query, searcher);
  return read_pages(base_request, searches.all_pages, [&](const std::string& text) {
    if (searches.no_results_test && text.find("returned no results") != std::string::npos)
      return std::vector<std::string>{};
    return scan_accessions(text, searches.accession);
  });
}

std::vector<std::string> mass_search_accessions(const SiteSearches& searches, double start,
                                                double end, const std::string& search_type,
                                                const std::vector<std::string>& filters) {
  if (!std::isfinite(start) || !std::isfinite(end) || !(start < end))
    throw ArgumentError(
        "start and end arguments must be integer, and also the start must be less than the end");
  if (search_type != "molecular" && search_type != "monoisotopic")
    throw ArgumentError(
        "search_type argument must be either (molecular) for Molecular weight / Average mass, or "
        "(monoisotopic) for Monoisotopic mass");
  if (!searches.status_filters && !filters.empty())
    throw ArgumentError(std::string("the ") + searches.site->name +
                        " mass search takes no filters");
  for (const std::string& filter : filters)
    if (!one_of(kStatusFilters, filter))
      throw ArgumentError(
          "filters should be a list from ( quantified, detected or/and expected ) ");

  std::string base_request = searches.site->base_address() + searches.mass_path +
                             encode_query({{"utf8", "\xE2\x9C\x93"},
                                           {"query_from", start},
                                           {"query_to", end},
                                           {"search_type", search_type},
                                           {"commit", "Search"}});
  // The filter names are checked above, so they go in as they are: the sites read the brackets
  // unescaped.
  for (const std::string& filter : filters) base_request += status_filter_piece(filter);
  // The whole listing is read now, so that a page that cannot be fetched fails the call itself,
  // before any record.
  return read_pages(base_request, /*all_pages=*/true, [&](const std::string& text) {
    return scan_accessions(text, searches.accession);
  });
}

Generator<ResultTable> mass_search(const SiteSearches& searches, double start, double end,
                                   const std::string& search_type,
                                   const std::vector<std::string>& filters) {
  return general_info_records(*searches.site,
                              mass_search_accessions(searches, start, end, search_type, filters));
}

}  // namespace metaweave
