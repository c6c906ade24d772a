#pragma once
// The runs of the ReSpect window: the records of an IDs file's accessions, their peak charts,
// a keyword search, and the KEGG pathways of the compounds the records link to.

#include <memory>
#include <vector>

#include "app/runs/run_host.h"
#include "app/runs/task_frame.h"

namespace metaweave {

// The keyword dialog's fields, by the names the dialog gives them and the command line fills.
inline constexpr const char* kCompoundNameField = "Compound name";
inline constexpr const char* kCompoundFormulaField = "Compound formula";
inline constexpr const char* kCompoundExactMassField = "Compound exact mass";
inline constexpr const char* kCompoundToleranceField = "Compound tolerance";

RunOutcome SearchUsingID_respectDB(RunHost& host);
RunOutcome Draw_peak_respectDB(RunHost& host);
RunOutcome Search_keyword_respectDB(RunHost& host);
RunOutcome Kegg_pathway_resDB(RunHost& host);

void SearchUsingID_respectDB_thread(std::shared_ptr<RunHost> host);
void Draw_peak_respectDB_thread(std::shared_ptr<RunHost> host);
void Search_keyword_respectDB_thread(std::shared_ptr<RunHost> host);
void Kegg_pathway_resDB_thread(std::shared_ptr<RunHost> host);

struct RunEntry;
/// The rows of the run table for these runs.
std::vector<RunEntry> respect_run_entries();

}  // namespace metaweave
