#pragma once
// The visualization runs ("Visualize"): each reads its dialog's accession list and chart
// settings once, fetches one field or the predicted properties of every accession, and writes
// its charts as PNG files into the output folder.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runs/chart_look.h"
#include "app/runs/run_host.h"
#include "app/runs/task_frame.h"
#include "charts/figure/figure.h"

namespace metaweave {

// The fields of the dialogs, by the names the dialogs give them and the command line fills.
inline constexpr const char* kIdsListField = "IDs";  // the list "Import IDs" loaded
// The HMDB dialog's three sections.
inline constexpr const char* kDispositionField = "Disposition";
inline constexpr const char* kBiologicalField = "Biological Properties";
inline constexpr const char* kPredictedPropertiesField = "Predicted Properties";

/// A dialog's ChartLook read into what the renderers take.
struct ParsedChartLook {
  std::string style;      // blanks around removed; the default look's when empty
  int dpi = kDefaultDpi;  // a whole number, blanks around allowed; the default when empty
  std::string color;      // blanks around removed; the default look's when empty
  bool transparent = false;
};

/// The predicted water solubility (g/L) and pKa values of one accession, each where found.
struct PredictedValues {
  std::string accession;
  std::optional<double> solubility, acidic_pka, basic_pka;
};

/// The values of predicted-property tables (columns "Property" and "Value", rows labelled with
/// the accession), one entry per accession in order of first appearance; an accession seen
/// again takes the later values.
std::vector<PredictedValues> gather_predicted(const std::vector<ResultTable>& tables);

/// Told of every chart a visualization run saves (its file name and what was drawn), on the
/// run's thread, after the file is written: the tests read the charts' models through it.
using ChartWatcher = std::function<void(const std::string& file, const charts::Figure& figure)>;
/// Installs `watcher` for every run from now on; an empty one removes it.
void watch_drawn_charts(ChartWatcher watcher);

RunOutcome HMDB_plots(RunHost& host);
RunOutcome LMDB_plots(RunHost& host);
RunOutcome YMDB_plots(RunHost& host);
RunOutcome T3DB_plots(RunHost& host);
RunOutcome plot_metaweave1(RunHost& host);

void HMDB_plots_thread(std::shared_ptr<RunHost> host);
void LMDB_plots_thread(std::shared_ptr<RunHost> host);
void YMDB_plots_thread(std::shared_ptr<RunHost> host);
void T3DB_plots_thread(std::shared_ptr<RunHost> host);
void plot_metaweave1_thread(std::shared_ptr<RunHost> host);

struct RunEntry;
/// The rows of the run table for these runs.
std::vector<RunEntry> visual_run_entries();

}  // namespace metaweave
