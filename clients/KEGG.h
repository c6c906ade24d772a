#pragma once
// The KEGG client: the KEGG pathways of a compound, read from the compound's flat-file entry
// that the KEGG REST service sends. Everything is read in memory; nothing is written to disk.

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "clients/core/result_table.h"

namespace metaweave::KEGG {

/// The entries that one request of the REST service's "get" may ask for.
inline constexpr std::size_t kEntriesPerRequest = 10;

/// A KEGG compound id as the lookups take it: "C" followed by exactly five ASCII digits
/// (C00031). Nothing else is put into a request: not "cpd:C00031", not " C00031", not "NaN".
bool is_compound_id(const std::string& text);

/// The pathways of the compound `compund_ID`, from `kegg_rest` + "/get/cpd:" + the id: a table
/// of the columns "Pathway" (one row per pathway line of the entry's PATHWAY field, in entry
/// order, see pathway_cells) and "KEGG Compound ID" (`compund_ID` in every row), every row
/// labelled `DB_id`.
/// A table without rows (the two columns all the same) when KEGG holds no pathway for the
/// compound: the entry has no PATHWAY field, KEGG answers 404, or `compund_ID` is no compound
/// id (the not-found text "NaN" of a record without one), which is asked for no request.
/// Fails with FetchError when KEGG cannot be had (no connection, 5xx, 403 or 429 after the
/// HTTP layer's tries, another error status), and with LayoutError when a success answer holds
/// no flat-file entry at all.
ResultTable get_pathway_kegg(const std::string& compund_ID, const std::string& DB_id);

/// One compound of a grouped lookup.
struct Compound {
  std::string compound_id;  // as the record gives it
  std::string DB_id;        // the accession that labels its rows
};

/// What a grouped lookup gave for one compound.
struct CompoundPathways {
  /// The table get_pathway_kegg gives for the compound; nullopt when its request failed.
  std::optional<ResultTable> table;
  /// The failure (FetchError or LayoutError) of the request that asked for the compound, when
  /// it failed; null otherwise.
  std::exception_ptr failure;
  /// The URL of the request that failed ("…/get/cpd:C00031+cpd:C00022"); empty otherwise.
  std::string url;
  /// The map id of each row of the table ("map00010"), in its order.
  std::vector<std::string> map_ids = {};

  /// The table, or the failure rethrown: what get_pathway_kegg would have done.
  const ResultTable& get() const;
};

/// The pathways of several compounds, one result per compound in the order given, each as
/// get_pathway_kegg gives it; the compounds are asked for ten to a request
/// ("/get/cpd:C00031+cpd:C00022+…", each distinct compound id once, in order of first
/// appearance), so 300 compounds take 30 requests. A compound that the answer leaves out (KEGG
/// omits what it does not hold), whose group KEGG answers with 404, or that is no compound id,
/// gets the table without rows. A request that fails gives its failure to every compound of its
/// group; the other groups are asked all the same.
std::vector<CompoundPathways> get_pathways_kegg(const std::vector<Compound>& compounds);

}  // namespace metaweave::KEGG
