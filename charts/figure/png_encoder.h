#pragma once

#include <QByteArray>

namespace metaweave::charts {

struct Figure;

/// How a figure becomes PNG bytes. The image is painted in horizontal bands, so memory does not
/// grow with the dpi; each band is filtered and deflated on its own, on several threads, and the
/// pieces are joined into one valid zlib stream. The bytes depend only on the figure and these
/// options, never on the number of threads or their timing.
struct PngOptions {
  int threads = 0;              ///< 0: one per core, at most four
  int band_rows = 0;            ///< 0: about 3 MiB of pixels a band, which stays in cache
  int level = 1;                ///< zlib level; 1 is fast and, on charts, close to the best
  bool adaptive_filter = true;  ///< per-row choice of None/Sub/Up; otherwise always Up
  /// Look only for runs of a repeated byte. After filtering, a chart is mostly such runs: as
  /// fast as the general search and a third smaller.
  bool run_length = true;
  /// Rows that repeat the row above go into a small block of our own instead of through zlib.
  bool own_repeats = true;
};

/// PNG bytes of the figure: RGB when the background is opaque, RGBA when it is transparent, with
/// the figure's dpi in the pHYs chunk. The size must have been checked (check_image_size).
QByteArray encode_png(const Figure& fig, const PngOptions& options = {});

}  // namespace metaweave::charts
