#pragma once
// The peak chart of a ReSpect spectrum: the renderer, on a peak table, and draw_peak, which
// reads an accession's peak table from the ReSpect client and draws it.

#include <filesystem>
#include <optional>
#include <string>

#include "charts/plotDB.h"
#include "clients/core/result_table.h"

namespace plotDB {

struct PeakChartParams {
  metaweave::ResultTable peaks{};  ///< a peak table, with columns "m/z" and "Relative intensity"
  std::string accession{};         ///< named in the plot title
  std::string style = kPastel;
  int dpi = 600;
  bool transparent = false;
  bool save = false;
  std::string where_to_save = "fig.png";
  Inches W_and_H = {15, 15};
};

/// One thin blue bar per peak, in ascending m/z order at the positions 0, 1, 2, … of a category
/// axis labelled with the m/z values, each bar's relative intensity written above it. Fails
/// with metaweave::LayoutError naming the accession when the table has no peak list ("no peak
/// list"), no peaks, lacks one of the two columns or holds a value that is not a number; with
/// ChartError when the image cannot be written.
Figure peak_chart(const PeakChartParams& p);

}  // namespace plotDB

namespace metaweave::respectDB {

struct DrawPeakOptions {
  /// Where to save the chart, as folder / (accession + ".png"); not saved when empty.
  std::optional<std::filesystem::path> save_in_folder{};
  int dpi = 600;
  bool transparent = false;
  std::string style = plotDB::kPastel;
};

/// The file that draw_peak saves the chart of `accession` in: folder / (accession + ".png").
/// Fails with ArgumentError, naming it, when `accession` is no ReSpect accession, so that the
/// name stays one file inside the folder.
std::filesystem::path peak_chart_path(const std::filesystem::path& folder,
                                      const std::string& accession);

/// The peak chart of one accession (15 x 15 inches), read from its record page and saved where
/// `options` says. An accession that is not a ReSpect accession fails with ArgumentError before
/// any request. The failures of one accession name it: FetchError when its page cannot be read
/// (read_spectrum), LayoutError when the page holds no spectrum or the peak list cannot be
/// drawn (peak_chart), so a caller can absorb them with read_or_absorb(accession,
/// record_url(accession), …) and go on; ChartError when the file cannot be written.
charts::Figure draw_peak(const std::string& accession, const DrawPeakOptions& options = {});

}  // namespace metaweave::respectDB
