#pragma once
// The KEGG pathways of a run's compounds, as the KEGG pathway runs of the LMDB, T3DB and
// ReSpect windows all write them.

#include <string>
#include <utility>
#include <vector>

#include "app/runs/task_frame.h"
#include "clients/core/result_table.h"

namespace metaweave {

/// The KEGG pathways of `compounds` (compound id, accession), stacked in order, with the
/// columns "Pathway" and "KEGG Compound ID" even when no compound has one. A compound that KEGG
/// could not be asked for is named to the run's page source as unreadable, and the run goes
/// on. The progress bar is set to 60 for each compound. `map_ids`, when given, gets the map id
/// of each row.
ResultTable kegg_pathway_table(TaskContext& task,
                               const std::vector<std::pair<std::string, std::string>>& compounds,
                               std::vector<std::string>* map_ids = nullptr);

}  // namespace metaweave
