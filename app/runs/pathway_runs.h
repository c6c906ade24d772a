#pragma once
// The pathway runs: the SMPDB pathways of an IDs file's HMDB accessions ("Get SMPDB pathway"),
// and the KEGG pathways of the compounds that LMDB and T3DB entries name ("KEGG pathways").

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/runs/run_host.h"
#include "app/runs/task_frame.h"
#include "clients/core/result_table.h"

namespace metaweave {

// The SMPDB dialog's fields, by the names the dialog gives them and the command line fills.
inline constexpr const char* kSmpdbFilterField = "filter_smpdb";  // 1 to 6; none: no filter
inline constexpr const char* kSmpdbImageField = "image_smpdb";    // "Download pathways image"
inline constexpr const char* kSmpdbMembersField =
    "pathway_smpdb";  // "Get all metabolites involved"

RunOutcome SMPDB_run_HMDB(RunHost& host);
RunOutcome Kegg_pathways_LMDB(RunHost& host);
RunOutcome Kegg_pathways_T3DB(RunHost& host);

void SMPDB_run_HMDB_thread(std::shared_ptr<RunHost> host);
void Kegg_pathways_LMDB_thread(std::shared_ptr<RunHost> host);
void Kegg_pathways_T3DB_thread(std::shared_ptr<RunHost> host);

struct RunEntry;
/// The rows of the run table for these runs.
std::vector<RunEntry> pathway_run_entries();

}  // namespace metaweave
