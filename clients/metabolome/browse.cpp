/*
 * Turns the browse pages of the metabolome sites into requests and tables. browse_request checks
 * each filter against its vocabulary and builds the query from a BrowsePage record. The readers
 * then fetch through page_source and shape the answer. headed_tables pairs tables with panel
 * headings, classification_table and listing_rows stack paged listings through paged_table, and
 * compounds_table splits formula cells. Some readers turn an empty result into a fixed text such
 * as kNoDiseasesFound. structure_image checks the accession before it names a file with it.
 */
#include "clients/metabolome/browse.h"

#include <algorithm>
#include <cctype>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/page_source.h"
#include "clients/core/paged_listing.h"
#include "clients/core/sites.h"
#include "clients/core/text.h"

namespace metaweave {

// The messages are the texts that users of the program know, blanks and all.
const Vocabulary kHmdbStatus{
    {"quantified", "detected", "expected", "predicted"},
    "status argument should be a list from [quantified, detected, expected ,or predicted]"};
const Vocabulary kHmdbBiospecimen{
    {"blood", "saliva", "urine", "csf", "feces", "sweat", "breast_milk", "bile", "amniotic_fluid",
     "other_fluids"},
    "biospecimen argument should be a list from "
    "[blood,saliva,urine,csf,feces,sweat,breast_milk,bile,amniotic_fluid,or other_fluids]"};
const Vocabulary kLmdbStatus{
    {"quantified", "detected", "expected"},
    "status should be a list from ( quantified, detected or/and expected ) "};
const Vocabulary kLmdbBiofluid{
    {"other_fluids", "urine", "milk", "plasma", "serum", "feces", "ruminal_fluid"},
    "biofluid should be a list from ( other_fluids,urine,milk,plasma,serum,feces and "
    "ruminal_fluid )"};
// Copies kLmdbBiofluid's values. This works because both are defined in this file with
// kLmdbBiofluid first, so it is initialised before this one.
const Vocabulary kLmdbMetaboliteBiofluid{
    kLmdbBiofluid.values,
    "biofluid should be a list from ( other_fluids,urine,milk,plasma,serum,feces and/or "
    "ruminal_fluid )"};
const Vocabulary kLmdbSpecies{
    {"bovine", "ovine", "caprine", "equine", "porcine"},
    "species should be a list from (bovine, ovine, caprine, equine and/or porcine)"};
const Vocabulary kYmdbStrain{
    {"bakers_yeast", "brewers_yeast"},
    "strain argument should be a list of ['bakers_yeast','brewers_yeast'] "};
const Vocabulary kYmdbStatus{
    {"compound_quantified", "compound_expected"},
    "status argument should be a list of ['compound_quantified','compound_expected']"};
const Vocabulary kT3dbCategory{
    {"airborne_pollutant", "animal_toxin", "bacterial_toxin", "cigarette_toxin", "drug",
     "food_toxin", "household_toxin", "industrial_workplace_toxin", "natural_toxin", "pesticide",
     "plant_toxin", "pollutant", "polychlorinated_biphenyl", "protein", "synthetic_toxin",
     "uremic_toxin"},
    "category argument should be a list from [airborne_pollutant, animal_toxin, bacterial_toxin, "
    "cigarette_toxin, drug, food_toxin, household_toxin, industrial_workplace_toxin, "
    "natural_toxin, pesticide, plant_toxin, pollutant, polychlorinated_biphenyl, protein, "
    "synthetic_toxin, uremic_toxin]"};

const BrowsePage kHmdbDiseases{hmdb_site, "/diseases", {}};
const BrowsePage kHmdbBiofluids{hmdb_site, "/biofluids", {}};
const BrowsePage kHmdbClasses{hmdb_site, "/classyfication", {}};
// The only page with a fixed pair; browse_request sends it right after "utf8" and "filter", before
// any filter value.
const BrowsePage kLmdbBiofluids{lmdb_site, "/biofluids", {{"DataTables_Table_0_length", "100"}}};
const BrowsePage kLmdbMetabolites{lmdb_site, "/metabolites", {}};
const BrowsePage kLmdbClasses{lmdb_site, "/classyfication", {}};
const BrowsePage kYmdbCompounds{ymdb_site, "/compounds", {}};
const BrowsePage kT3dbCategories{t3db_site, "/categories", {}};

namespace {

// The browse catalogues read at most this many pages. One bound for all of them: the longest
// real listing is far shorter, and a pager that never ends must not keep a call going.
constexpr int kBrowsePageCap = 9999;

// Returns the column's index; callers that only need the check discard it.
std::size_t column_or_layout_error(const ResultTable& table, const std::string& name) {
  if (auto at = table.find_column(name)) return *at;
  throw LayoutError("the table has no column \"" + name + "\"");
}

// The byte where the `count`-th code point after `from` begins (or the end of the text). The
// page text is valid UTF-8: continuation bytes are 10xxxxxx.
std::size_t after_code_points(std::string_view text, std::size_t from, std::size_t count) {
  // Each step passes one lead byte and then its continuation bytes, so from the start of "é" (C3
  // A9) one step moves two bytes. It stops early at the end of the text, and a count of 0 returns
  // `from`.
  std::size_t at = from;
  for (; at < text.size() && count > 0; --count) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

bool ends_in_white_space(std::string_view text) {
  if (text.empty()) return false;
  // The last byte is tested with std::isspace; among multi-byte spaces only the no-break space
  // below is recognised.
  if (std::isspace(static_cast<unsigned char>(text.back()))) return true;
  return text.size() >= 2 && text.substr(text.size() - 2) == "\xC2\xA0";  // a no-break space
}

}  // namespace

void check_filter(const Filter& filter) {
  const std::vector<std::string>& allowed = filter.vocabulary.values;
  // Each value is looked up by linear search; the first value outside the vocabulary throws, and
  // an empty value list passes.
  for (const std::string& value : filter.values)
    if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
      throw ArgumentError(filter.vocabulary.message);
}

std::string browse_request(const BrowsePage& page, const std::vector<Filter>& filters,
                           const std::vector<FreeList>& lists, const QueryFields& tail) {
  for (const Filter& filter : filters) check_filter(filter);
  QueryFields fields{{"utf8", "\xE2\x9C\x93"}, {"filter", "true"}};
  fields.insert(fields.end(), page.fixed.begin(), page.fixed.end());
  for (const Filter& filter : filters)
    for (const std::string& value : first_of_each(filter.values)) fields.push_back({value, "1"});
  for (const FreeList& list : lists) {
    // An empty list sends neither its name pair nor its "_list" pair.
    if (list.items.empty()) continue;
    const std::vector<std::string> items = first_of_each(list.items);
    fields.push_back({list.name, "1"});
    fields.push_back({std::string(list.name) + "_list",
                      join_lines(std::vector<QueryValue>(items.begin(), items.end()))});
  }
  fields.insert(fields.end(), tail.begin(), tail.end());
  return page.base_address() + page.path + "?" + encode_query(fields);
}

std::vector<std::string> panel_headings(std::string_view page_text) {
  constexpr std::string_view kMarker = "class=\"panel-heading\"><strong>";
  constexpr std::string_view kCut = "&nbsp;";
  std::vector<std::string> headings;
  for (std::size_t marker = page_text.find(kMarker); marker != std::string_view::npos;
       marker = page_text.find(kMarker, marker + kMarker.size())) {
    const std::size_t start = marker + kMarker.size();
    // Offsets are bytes but the window is 100 code points, found by after_code_points, so headings
    // with multi-byte letters get the full window.
    const std::size_t window_end = after_code_points(page_text, start, 100);
    const std::size_t cut = page_text.find(kCut, start);
    // The "&nbsp;" must end inside the window: "Blood&nbsp;" gives "Blood". A heading with none
    // there falls back to its first 99 code points, including any markup within them.
    if (cut != std::string_view::npos && cut + kCut.size() <= window_end)
      headings.emplace_back(page_text.substr(start, cut - start));
    else
      headings.emplace_back(
          page_text.substr(start, after_code_points(page_text, start, 99) - start));
  }
  return headings;
}

// url is taken by value because the body runs only when the first item is asked for, after the
// caller's string may be gone.
Generator<BrowseItem> headed_tables(std::string url) {
  // One request: the headings and the tables come from the same answer, read with the charset
  // it declared.
  const HttpResponse answer = page_source().get(url);
  const std::string text = answer_text(answer);
  std::vector<ResultTable> tables;
  try {
    // Only LayoutError is absorbed; any other failure while reading the tables passes to the
    // caller.
    tables = answer_tables(answer);
  } catch (const LayoutError&) {
    tables.clear();  // tables that cannot be read count as none
  }
  if (tables.empty()) {
    co_yield BrowseItem(std::string(kNoDiseasesFound));
    co_return;
  }
  const std::vector<std::string> headings = panel_headings(text);
  // Tables without a single panel heading are not the page this reads: a layout change, not
  // an empty answer (which would remove the files of the last one).
  if (headings.empty())
    throw LayoutError("the page at " + url + " has " + std::to_string(tables.size()) +
                      (tables.size() == 1 ? " table" : " tables") +
                      " but no panel heading: it is laid out unlike the site's usual page");
  // With three tables and two headings, only the first two tables are handed out.
  const std::size_t pairs = std::min(tables.size(), headings.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    ResultTable table = label_rows(std::move(tables[i]), headings[i]);
    table.row_label_name = headings[i];
    co_yield BrowseItem(std::move(table));
  }
}

BrowseItem classification_table(const std::string& base_request) {
  ResultTable rows =
      paged_table([&](int page) { return base_request + page_piece(page); }, kBrowsePageCap);
  // The row count is checked before the headers, so an empty listing never fails on its header
  // layout.
  if (rows.row_count() == 0) return std::string(kNoDiseasesFound);
  for (ColumnName& name : rows.columns) {
    const auto* pair = std::get_if<std::vector<std::string>>(&name);
    // Each column name must be a list of at least two header cells; only the first one is kept as
    // the column's name.
    if (!pair || pair->size() < 2)
      throw LayoutError("the classification table at " + base_request + page_piece(1) +
                        " has not two header rows");
    name = ColumnName(std::string(pair->front()));
  }
  return first_columns(std::move(rows), 5);
}

Generator<ResultTable> all_tables(std::string url) {
  // read_page_tables runs when the first item is asked for, and its failure surfaces there.
  for (ResultTable& table : read_page_tables(url)) co_yield std::move(table);
}

ResultTable listing_rows(const std::string& base_request, const std::vector<std::string>& removed) {
  ResultTable rows =
      paged_table([&](int page) { return base_request + page_piece(page); }, kBrowsePageCap);
  // A listing without rows brought no columns either: the empty table stays empty.
  if (rows.empty()) return rows;
  std::vector<ColumnName> names;
  for (const std::string& name : removed) {
    // Every name is checked before any column is removed, so one missing name throws with the
    // table untouched.
    column_or_layout_error(rows, name);
    names.emplace_back(name);
  }
  return remove_columns(std::move(rows), names);
}

BrowseItem first_table_or(const std::string& url, const char* no_rows_text) {
  ResultTable table = std::move(read_page_tables(url).front());
  // A table with columns but no rows still counts as empty and gives the text.
  if (table.row_count() == 0) return std::string(no_rows_text);
  return table;
}

std::pair<std::string, std::string> split_formula_weight(std::string_view text) {
  std::size_t start = text.size();
  // Walks back over the trailing run of digits and points; in "C6H12O6 180.156" it stops at index
  // 8.
  while (start > 0 &&
         (std::isdigit(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '.'))
    --start;
  // The digits that end a formula (the 6 of C6H12O6) are no weight: only a run that stands
  // apart is.
  if (start == text.size() || (start > 0 && !ends_in_white_space(text.substr(0, start))))
    return {std::string(text), std::string()};
  return {std::string(text.substr(0, start)), std::string(text.substr(start))};
}

ResultTable compounds_table(const std::string& url) {
  ResultTable table = std::move(read_page_tables(url).front());
  // Both columns are checked before anything is removed, so a missing one fails with the table
  // unchanged.
  column_or_layout_error(table, "Structure");
  column_or_layout_error(table, "Formula Weight");
  table = remove_columns(std::move(table), {ColumnName(std::string("Structure"))});
  // Removing "Structure" can shift the columns, so the index is looked up again afterwards.
  const std::size_t column = column_or_layout_error(table, "Formula Weight");
  for (std::vector<Cell>& row : table.rows) {
    Cell& cell = row[column];
    if (is_missing(cell)) continue;
    const auto [formula, weight] = split_formula_weight(cell_text(cell));
    cell = "('" + formula + "', '" + weight + "')";
  }
  return table;
}

std::filesystem::path structure_image(const MetabolomeSite& site, const std::string& accession,
                                      const std::filesystem::path& folder) {
  // The accession names the file written: nothing but the site's own form may pass.
  const std::string prefix = site.name;
  // For the site named "HMDB", only "HMDB" and five digits pass, such as "HMDB00122". Any other
  // length, a different prefix or a non-digit fails.
  const bool well_formed =
      accession.size() == prefix.size() + 5 && accession.compare(0, prefix.size(), prefix) == 0 &&
      std::all_of(accession.begin() + static_cast<std::ptrdiff_t>(prefix.size()), accession.end(),
                  [](unsigned char c) { return c >= '0' && c <= '9'; });
  if (!well_formed)
    throw ArgumentError("structures takes string as an argument with only one " + prefix +
                        " ID: \"" + accession + "\" is not one (" + prefix + " and 5 digits)");
  const std::filesystem::path file = folder / (accession + ".png");
  page_source().download(site.base_address() + "/structures/" + accession + "/image.png", file);
  return file;
}

}  // namespace metaweave
