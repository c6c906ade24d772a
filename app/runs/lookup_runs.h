#pragma once
// The accession lookups: "Search using IDs" of the all-databases window and of the HMDB, LMDB,
// YMDB and T3DB windows. Each run takes its window's host; each companion starts it on a new
// thread and returns at once.

#include <memory>
#include <vector>

#include "app/runs/run_host.h"
#include "app/runs/task_frame.h"

namespace metaweave {

RunOutcome SearchUsingID_all_database(RunHost& host);
RunOutcome SearchUsingID_HMDB(RunHost& host);
RunOutcome SearchUsingID_LMDB(RunHost& host);
RunOutcome SearchUsingID_YMDB(RunHost& host);
RunOutcome SearchUsingID_T3DB(RunHost& host);

void SearchUsingID_all_database_thread(std::shared_ptr<RunHost> host);
void SearchUsingID_HMDB_thread(std::shared_ptr<RunHost> host);
void SearchUsingID_LMDB_thread(std::shared_ptr<RunHost> host);
void SearchUsingID_YMDB_thread(std::shared_ptr<RunHost> host);
void SearchUsingID_T3DB_thread(std::shared_ptr<RunHost> host);

struct RunEntry;
/// The rows of the run table for these runs.
std::vector<RunEntry> lookup_run_entries();

}  // namespace metaweave
