#pragma once
// The text and mass searches of the four metabolome sites: one engine, each site a row of data.

#include <string>
#include <vector>

#include "clients/core/accession_scan.h"
#include "clients/core/generator.h"
#include "clients/core/result_table.h"
#include "clients/metabolome/metabolome_site.h"

namespace metaweave {

/// How one site answers its searches.
struct SiteSearches {
  const MetabolomeSite* site;  // the base address, and the site's general-information records
  AccessionForm accession;     // what the scans pick out of a results page
  // Text search: base address + "/unearth/q?" + utf8, query, searcher.
  const char* searcher;  // the "searcher" value; nullptr: the caller's, one of kHmdbSearchers
  bool all_pages;        // true: paged with "&page=N"; false: the first page, without a page pair
  bool no_results_test;  // a page saying "returned no results" gives no accession
  // Mass search: base address + mass_path + utf8, query_from, query_to, search_type, commit.
  const char* mass_path;
  bool status_filters;  // takes "&filters[status][…]=1" pieces
  // MS search: the "database" value it sends, and whether its rows sort by "Adduct" before
  // "Monoisotopic Mass".
  const char* ms_database;
  bool ms_sort_by_adduct;
};

extern const SiteSearches kHmdbSearches;
extern const SiteSearches kLmdbSearches;
extern const SiteSearches kYmdbSearches;
extern const SiteSearches kT3dbSearches;

/// The searchers that the HMDB text search takes.
extern const std::vector<std::string> kHmdbSearchers;

/// The accessions that the site's text search finds for `query`, sent as it is. `searcher`
/// counts only for a row without one of its own, and must then be one of kHmdbSearchers
/// (ArgumentError, before any request). Each page's accessions once; a page that cannot be
/// fetched fails with its FetchError.
std::vector<std::string> text_search(const SiteSearches& searches, const std::string& query,
                                     const std::string& searcher = {});

/// Whether the first results page of a site that reads only that page links a next one: the
/// search found more than it read. Reads the page again (within a run, from the run's pages).
bool more_results_than_read(const SiteSearches& searches, const std::string& query,
                            const std::string& searcher = {});

/// The accessions of the mass listing over [start, end], every page read; the checks and
/// failures of mass_search.
std::vector<std::string> mass_search_accessions(const SiteSearches& searches, double start,
                                                double end, const std::string& search_type,
                                                const std::vector<std::string>& filters = {});

/// The mass search over [start, end]: every listing page read before it returns, then the
/// general-information records of the found accessions as the caller takes them. Checks, in
/// this order and before any request (ArgumentError): a finite range with start below end; the
/// search type "molecular" or "monoisotopic"; filters among "quantified", "detected",
/// "expected", and only on a row that takes them. A page that cannot be fetched fails with its
/// FetchError and no record is produced.
Generator<ResultTable> mass_search(const SiteSearches& searches, double start, double end,
                                   const std::string& search_type,
                                   const std::vector<std::string>& filters = {});

}  // namespace metaweave
