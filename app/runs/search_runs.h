#pragma once
// The query searches ("Searching by query", "Search using Metabolic Name") and the
// molecular-weight searches ("Search by MW"): each run reads its dialog's fields once, searches
// its site and writes the general information of every metabolite found.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runs/run_host.h"
#include "app/runs/task_frame.h"
#include "clients/metabolome/searches.h"

namespace metaweave {

// The fields of the dialogs, by the names the dialogs give them and the command line fills.
inline constexpr const char* kQueryField = "query";
inline constexpr const char* kSearchKindField = "search kind";  // HMDB: 1 to 5
inline constexpr const char* kStartField = "Start from";
inline constexpr const char* kEndField = "End at";
inline constexpr const char* kMassKindField = "mass kind";  // 1 molecular, 2 monoisotopic
inline constexpr const char* kStatusField = "status";       // 1 quantified, 2 detected, 3 expected

/// The HMDB searchers by choice, 1 to 5.
inline const std::vector<std::string>& kSearchers = kHmdbSearchers;

RunOutcome SearchUsingQuery_HMDB(RunHost& host);
RunOutcome SearchUsingQuery_LMDB(RunHost& host);
RunOutcome SearchUsingQuery_YMDB(RunHost& host);
RunOutcome SearchUsingQuery_T3DB(RunHost& host);
RunOutcome SearchUsingQuery_all_database(RunHost& host);
RunOutcome ChemQuery_HMBB_run(RunHost& host);
RunOutcome ChemQuery_LMBB_run(RunHost& host);
RunOutcome ChemQuery_YMDB_run(RunHost& host);
RunOutcome ChemQuery_T3DB_run(RunHost& host);

void SearchUsingQuery_HMDB_thread(std::shared_ptr<RunHost> host);
void SearchUsingQuery_LMDB_thread(std::shared_ptr<RunHost> host);
void SearchUsingQuery_YMDB_thread(std::shared_ptr<RunHost> host);
void SearchUsingQuery_T3DB_thread(std::shared_ptr<RunHost> host);
void SearchUsingQuery_all_database_thread(std::shared_ptr<RunHost> host);
void ChemQuery_HMBB_run_thread(std::shared_ptr<RunHost> host);
void ChemQuery_LMBB_run_thread(std::shared_ptr<RunHost> host);
void ChemQuery_YMDB_run_thread(std::shared_ptr<RunHost> host);
void ChemQuery_T3DB_run_thread(std::shared_ptr<RunHost> host);

struct RunEntry;
/// The rows of the run table for these runs.
std::vector<RunEntry> search_run_entries();

}  // namespace metaweave
