/*
 * Sends a site's MS and MS/MS spectrum searches and shapes each answer into one result table.
 * check validates an MsQuery before ms_search builds any request. ms_search then fetches one
 * answer per adduct, stacks all their tables, and reorders the rows through sort_rows, whose keys
 * come from text_key and number_key and are compared by before. msms_search reads only the first
 * table of its single answer and drops two display columns. Both build their address from the
 * site's base address, read when the call runs, followed by fixed query fields.
 */
#include "clients/metabolome/spectrum_searches.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/query.h"

namespace metaweave {

namespace {

constexpr const char* kCheckMark = "\xE2\x9C\x93";

// The checks run in a fixed order and throw on the first failure. With no masses and a bad mode,
// for example, the masses message is the one thrown.
void check(const MsQuery& q) {
  if (q.masses.empty())
    throw ArgumentError("masses argument must be a list of length more than zero");
  // kMaxQueryMasses is 700, so 700 masses pass and 701 fail.
  if (q.masses.size() > kMaxQueryMasses)
    throw ArgumentError("maximum 700 query masses per request");
  // A mass that is no finite number would go out as "nan" or "inf".
  if (!std::all_of(q.masses.begin(), q.masses.end(), [](double m) { return std::isfinite(m); }))
    throw ArgumentError("masses argument must be a list of length more than zero");
  if (q.mode != "positive" && q.mode != "negative" && q.mode != "neutral")
    throw ArgumentError("mode argument should be string (positive, negative, or neutral)");
  if (q.adducts.empty()) throw ArgumentError("adducts argument must be a list");
  if (!std::isfinite(q.tolerance)) throw ArgumentError("tolerance argument must be a number");
  if (q.tolerance_unit != "Da" && q.tolerance_unit != "ppm")
    throw ArgumentError("tolerance_unit argument should be string (Da or ppm)");
}

// Looks a column up by name. The what argument names the table in the LayoutError, giving a
// message such as: the MS search result has no column "Adduct".
std::size_t column_of(const ResultTable& table, const char* name, const char* what) {
  const auto at = table.find_column(std::string(name));
  if (!at) throw LayoutError(std::string(what) + " has no column \"" + name + "\"");
  return *at;
}

// A sort key of one row: present or missing (missing sorts last).
std::optional<std::string> text_key(const Cell& cell) {
  if (is_missing(cell)) return std::nullopt;
  return cell_text(cell);
}

std::optional<double> number_key(const Cell& cell) {
  // A Number cell gives its value and a text cell gives whatever parse_number makes of it. Any
  // other kind of cell counts as missing.
  if (const auto* n = std::get_if<Number>(&cell)) return n->value;
  if (const auto* s = std::get_if<std::string>(&cell)) return parse_number(*s);
  return std::nullopt;
}

template <typename Key>
bool before(const std::optional<Key>& a, const std::optional<Key>& b) {
  // When either key is missing, a counts as before b only if a is present and b is missing. Two
  // missing keys are therefore equal, and the stable sort keeps their order.
  if (!a || !b) return a.has_value() && !b.has_value();
  return *a < *b;  // std::string compares by character code, as unsigned char
}

// Rows sorted by adduct (when the site sorts so) and then mass; equal rows keep their order.
void sort_rows(ResultTable& table, bool by_adduct) {
  const char* what = "the MS search result";
  // Both columns are looked up before any row moves, so a table lacking one throws LayoutError and
  // is left as it was.
  const std::optional<std::size_t> adduct =
      by_adduct ? std::optional(column_of(table, "Adduct", what)) : std::nullopt;
  const std::size_t mass = column_of(table, "Monoisotopic Mass", what);
  std::vector<std::size_t> order(table.row_count());
  std::iota(order.begin(), order.end(), 0);
  // The comparator orders indices, not rows. It compares adducts first and falls back to mass only
  // when neither adduct key comes before the other. For example, "M+H" sorts before "M+Na" because
  // 'H' has a lower code than 'N'. Two "M+H" rows with masses 180.06 and 90.03 then order by mass,
  // so 90.03 comes first.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (adduct) {
      const auto ka = text_key(table.rows[a][*adduct]), kb = text_key(table.rows[b][*adduct]);
      if (before(ka, kb)) return true;
      if (before(kb, ka)) return false;
    }
    return before(number_key(table.rows[a][mass]), number_key(table.rows[b][mass]));
  });
  // Rows and their labels are moved together in sorted index order, so each label stays with its
  // row. The columns and the row-label name carry over unchanged.
  ResultTable sorted{table.columns, {}, {}, table.row_label_name};
  sorted.rows.reserve(order.size());
  sorted.row_labels.reserve(order.size());
  for (std::size_t i : order) {
    sorted.rows.push_back(std::move(table.rows[i]));
    sorted.row_labels.push_back(std::move(table.row_labels[i]));
  }
  table = std::move(sorted);
}

}  // namespace

ResultTable ms_search(const SiteSearches& searches, const MsQuery& query) {
  check(query);
  // The masses become query values so that join_lines can join them into the single query_masses
  // field.
  std::vector<QueryValue> masses(query.masses.begin(), query.masses.end());
  const std::string base_request = searches.site->base_address() + "/spectra/ms/search?" +
                                   encode_query({{"utf8", kCheckMark},
                                                 {"commit", "Search"},
                                                 {"database", searches.ms_database},
                                                 {"ms_search_ion_mode", query.mode},
                                                 {"tolerance", query.tolerance},
                                                 {"tolerance_units", query.tolerance_unit},
                                                 {"query_masses", join_lines(masses)}});
  // Every answer is read before anything is stacked: one that fails fails the search.
  std::vector<ResultTable> gathered;
  // Each adduct reuses the same base request with its own adduct piece appended, so three adducts
  // make three requests. Every table in each answer is kept.
  for (const std::string& adduct : query.adducts)
    for (ResultTable& table : read_page_tables(base_request + adduct_type_piece(adduct)))
      gathered.push_back(std::move(table));
  ResultTable stacked;
  // Stacking follows adduct order, then table order within each answer. The sort after it decides
  // the final order, except among rows whose keys are equal.
  for (ResultTable& table : gathered) append_rows_into(stacked, std::move(table), true);
  sort_rows(stacked, searches.ms_sort_by_adduct);
  return stacked;
}

ResultTable msms_search(const SiteSearches& searches, const MsMsQuery& query) {
  if (query.peaks.empty())
    throw ArgumentError("peaks argument must be a list of length more than zero");
  QueryFields fields{{"utf8", kCheckMark},
                     {"commit", "Search"},
                     {"searcher", "metabolites"},
                     {"parent_ion_mass", query.parent_ion_mass},
                     {"parent_ion_mass_tolerance", query.parent_ion_tolerance},
                     {"parent_ion_mass_tolerance_units", query.parent_ion_tolerance_unit},
                     {"ms_ms_search_ion_mode", query.ion_mode},
                     {"collision_energy_level", query.collision_energy},
                     {"mass_charge_tolerance", query.mz_tolerance},
                     {"mass_charge_tolerance_units", query.mz_tolerance_unit}};
  // The predicted field is sent only when it is set; otherwise it is left out of the request.
  if (query.predicted) fields.push_back({"predicted", 1LL});
  // The peaks are appended by peaks_piece after the encoded fields, outside encode_query.
  const std::string request = searches.site->base_address() + "/spectra/ms_ms/search?" +
                              encode_query(fields) + peaks_piece(query.peaks);
  ResultTable first = std::move(read_page_tables(request).front());
  const char* what = "the MS/MS search result";
  // These lookups only check that both columns exist, throwing LayoutError before any removal;
  // their indices go unused.
  column_of(first, "Spectral Display Tools", what);
  column_of(first, "Structure", what);
  return remove_columns(std::move(first),
                        {std::string("Spectral Display Tools"), std::string("Structure")});
}

}  // namespace metaweave
