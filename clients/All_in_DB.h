#pragma once
// Operations over mixed lists of HMDB, LMDB, YMDB and T3DB accessions.

#include <map>
#include <string>
#include <vector>

#include "clients/core/generator.h"
#include "clients/core/result_table.h"

namespace metaweave::All_in_DB {

/// The general-information records of every accession, grouped HMDB, LMDB, YMDB, T3DB (each
/// group in list order) and stacked; an accession of none of the four forms is left out.
ResultTable get_info_ids(const std::vector<std::string>& list_ids);

/// The accessions that the text searches of the four sites find for `search_by`, blanks at its
/// ends removed: HMDB (searcher "metabolites"), LMDB, YMDB, T3DB, joined in that order. The
/// first search that fails fails the whole call, and the later sites are not asked.
std::vector<std::string> get_id_all(const std::string& search_by);

/// How many accessions belong to each of "HMDB", "LMDB", "YMDB", "T3DB" (all four keys present).
std::map<std::string, int> stat_db(const std::vector<std::string>& list_ids);

/// The predicted properties of each accession from the entry page of `db`: "HMDB", "LMDB",
/// "YMDB" or "T3D". Any other db fails when the first accession is taken.
Generator<ResultTable> PredProp_all(std::vector<std::string> accessions, std::string db);

/// The entry pages that get_info_ids(list_ids) reads, in the order it reads them.
std::vector<std::string> info_pages(const std::vector<std::string>& list_ids);

/// The entry page that PredProp_all({accession}, db) reads; empty for another db.
std::string predprop_page(const std::string& accession, const std::string& db);

}  // namespace metaweave::All_in_DB
