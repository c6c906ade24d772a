#pragma once
// The browse catalogues of the four metabolome sites (diseases, biofluids, chemical classes,
// metabolites, compounds, toxin categories) and the structure images: one engine, each browse
// page and filter vocabulary a row of data. The modules HMDB, LMDB, YMDB and T3DP call it.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/query.h"
#include "clients/core/result_table.h"
#include "clients/metabolome/metabolome_site.h"

namespace metaweave {

/// What a browse operation hands out: a table of the page, or the fixed text that stands for an
/// empty result (kNoDiseasesFound, kNoDataAvailable).
using BrowseItem = std::variant<ResultTable, std::string>;

inline constexpr const char* kNoDiseasesFound = "No diseases found";
inline constexpr const char* kNoDataAvailable = "No Data available for this query";

/// The values that one filter argument takes, and the fixed message for a value outside them.
struct Vocabulary {
  std::vector<std::string> values;
  std::string message;
};

extern const Vocabulary kHmdbStatus;              // BroDis, Biospecimen, Bioclass
extern const Vocabulary kHmdbBiospecimen;         // BroDis, Biospecimen, Bioclass
extern const Vocabulary kLmdbStatus;              // BioBro, ClassBro
extern const Vocabulary kLmdbBiofluid;            // BioBro, ClassBro
extern const Vocabulary kLmdbMetaboliteBiofluid;  // MetaboBro (its own message)
extern const Vocabulary kLmdbSpecies;             // MetaboBro
extern const Vocabulary kYmdbStrain;              // BroComp
extern const Vocabulary kYmdbStatus;              // BroComp
extern const Vocabulary kT3dbCategory;            // BroCat

/// A browse page: where it lives, and the pairs its form sends after "utf8" and "filter".
struct BrowsePage {
  std::string (*base_address)();  // the site setting, read at each request
  const char* path;               // "/diseases"
  QueryFields fixed;              // BioBro's page length; empty elsewhere
};

extern const BrowsePage kHmdbDiseases;     // BroDis
extern const BrowsePage kHmdbBiofluids;    // Biospecimen
extern const BrowsePage kHmdbClasses;      // Bioclass
extern const BrowsePage kLmdbBiofluids;    // BioBro
extern const BrowsePage kLmdbMetabolites;  // MetaboBro
extern const BrowsePage kLmdbClasses;      // ClassBro
extern const BrowsePage kYmdbCompounds;    // BroComp
extern const BrowsePage kT3dbCategories;   // BroCat

/// A filter argument: the values chosen, and the vocabulary they must come from.
struct Filter {
  const std::vector<std::string>& values;
  const Vocabulary& vocabulary;
};

/// A free list argument (accessions, names): sent, when it holds items, as `name` = "1" and then
/// `name` + "_list" = the items joined with line feeds.
struct FreeList {
  const char* name;  // "metabolite"
  const std::vector<std::string>& items;
};

/// Fails with the vocabulary's ArgumentError when a value lies outside it.
void check_filter(const Filter& filter);

/// The request of a browse page: base address, path, "?" and encode_query of "utf8" = "✓",
/// "filter" = "true", the page's fixed pairs, each filter value = "1", the free lists, then
/// `tail`. Every filter is checked first, in the order given, before anything is built. A value
/// or item given twice in one list is sent once, at its first place.
std::string browse_request(const BrowsePage& page, const std::vector<Filter>& filters,
                           const std::vector<FreeList>& lists = {}, const QueryFields& tail = {});

// The kinds of browse answer. The lazy ones read their page when the first item is asked for.

/// The page read once (one request): each of its tables labelled with the panel heading of the
/// same rank, which also names the row labels; surplus tables or headings are dropped. A page
/// without tables, or whose tables cannot be read, gives kNoDiseasesFound alone. A page that
/// cannot be fetched fails with its FetchError.
Generator<BrowseItem> headed_tables(std::string url);

/// The classification listing whose pages are `base_request` + "&page=N": the rows of every
/// page stacked, each column named by the first of its two header cells, the first five
/// columns kept; kNoDiseasesFound when the listing has no rows. Fails with FetchError when a
/// page cannot be fetched or holds no table, and with LayoutError when the table has not two
/// header rows.
BrowseItem classification_table(const std::string& base_request);

/// Every table of the page, in page order and unchanged. Fails like read_page_tables.
Generator<ResultTable> all_tables(std::string url);

/// The rows of a paged listing (`base_request` + "&page=N"), as paged_table stacks them, less
/// the columns `removed` (each must be there: LayoutError). A listing whose first page has no
/// rows gives the empty table, without columns to remove.
ResultTable listing_rows(const std::string& base_request,
                         const std::vector<std::string>& removed = {});

/// The first table of the page, or `no_rows_text` when it has no rows.
BrowseItem first_table_or(const std::string& url, const char* no_rows_text);

/// The first table of the compounds page without its column "Structure", every cell of
/// "Formula Weight" rewritten as split_formula_weight gives it ("('C6H12O6 ', '180.156')"); a
/// missing cell stays missing. LayoutError when either column is absent.
ResultTable compounds_table(const std::string& url);

/// The formula and the weight of a "Formula Weight" cell: the weight is the run of digits and
/// points that ends the text, split off only where white space (or nothing) stands before it;
/// the white space stays with the formula. "C6H12O6 180.156" gives ("C6H12O6 ", "180.156");
/// "C6H12O6" gives ("C6H12O6", "").
std::pair<std::string, std::string> split_formula_weight(std::string_view text);

/// The headings of a browse page's panels, in page order: the page source after each
/// `class="panel-heading"><strong>` up to the first "&nbsp;" within the next 100 characters,
/// else the first 99 of those characters; taken as the source has them.
std::vector<std::string> panel_headings(std::string_view page_text);

/// Downloads the structure image of `accession` (site name + 5 digits, else ArgumentError naming
/// it, before any request) from base address + "/structures/" + accession + "/image.png" into
/// `folder` / (accession + ".png"), whole: the file is replaced only by a complete answer, and a
/// failed download leaves an earlier file as it was. Returns the path written.
std::filesystem::path structure_image(const MetabolomeSite& site, const std::string& accession,
                                      const std::filesystem::path& folder);

}  // namespace metaweave
