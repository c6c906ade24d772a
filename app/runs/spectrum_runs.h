#pragma once
// The MS searches ("MSS") and MS/MS searches ("TMSS") of the four database windows: each run
// reads its dialog's fields once, searches its site and writes the result table.

#include <memory>
#include <string>
#include <vector>

#include "app/runs/run_host.h"
#include "app/runs/task_frame.h"

namespace metaweave {

// The fields of the MS dialog, by the names the dialog gives them and the command line fills.
inline constexpr const char* kMassesField = "Masses";
inline constexpr const char* kAdductsField = "Adducts";
inline constexpr const char* kIonModeField = "ion mode";  // MS: 1 positive, 2 negative, 3 neutral
inline constexpr const char* kToleranceField = "Tolerance ±";
inline constexpr const char* kToleranceUnitField = "tolerance unit";  // 1 Da, 2 ppm
// The fields of the MS/MS dialog; its ion mode is kIonModeField (1 positive, 2 negative).
inline constexpr const char* kPeaksField = "Peaks";
inline constexpr const char* kParentMassField = "Parent Ion Mass (Da)";
inline constexpr const char* kParentToleranceField = "Parent Ion Mass Tolerance ±";
inline constexpr const char* kParentUnitField = "parent ion mass tolerance unit";  // 1 Da, 2 ppm
inline constexpr const char* kCollisionEnergyField = "collision energy";  // 1 low, 2 med, 3 high
inline constexpr const char* kMzToleranceField = "Mass/Charge (m/z) Tolerance ±";
inline constexpr const char* kMzUnitField = "m/z tolerance unit";  // 1 Da, 2 ppm
inline constexpr const char* kPredictedField = "Include predicted spectra";

/// The pieces of a list field: its text split at commas and line breaks, each piece trimmed;
/// pieces that are then empty are no pieces.
struct ListField {
  std::vector<std::string> taken;    // the pieces that passed the field's test, in field order
  std::vector<std::string> dropped;  // the others, in field order
};
/// "Masses": the pieces that read as decimal numbers.
ListField read_masses(const std::string& text);
/// "Adducts" and "Peaks": the pieces that are not digits alone.
ListField read_adducts_or_peaks(const std::string& text);

RunOutcome LCMS_run_HMDB(RunHost& host);
RunOutcome LCMS_run_LMDB(RunHost& host);
RunOutcome LCMS_run_YMDB(RunHost& host);
RunOutcome LCMS_run_T3DB(RunHost& host);
RunOutcome LCMSMS_run_HMDB(RunHost& host);
RunOutcome LCMSMS_run_LMDB(RunHost& host);
RunOutcome LCMSMS_run_YMDB(RunHost& host);
RunOutcome LCMSMS_run_T3DB(RunHost& host);

void LCMS_run_HMDB_thread(std::shared_ptr<RunHost> host);
void LCMS_run_LMDB_thread(std::shared_ptr<RunHost> host);
void LCMS_run_YMDB_thread(std::shared_ptr<RunHost> host);
void LCMS_run_T3DB_thread(std::shared_ptr<RunHost> host);
void LCMSMS_run_HMDB_thread(std::shared_ptr<RunHost> host);
void LCMSMS_run_LMDB_thread(std::shared_ptr<RunHost> host);
void LCMSMS_run_YMDB_thread(std::shared_ptr<RunHost> host);
void LCMSMS_run_T3DB_thread(std::shared_ptr<RunHost> host);

struct RunEntry;
/// The rows of the run table for these runs.
std::vector<RunEntry> spectrum_run_entries();

}  // namespace metaweave
