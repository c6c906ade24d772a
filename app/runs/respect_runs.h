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

}  // namespace metaweave
