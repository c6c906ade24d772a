#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <string>

#include "charts/figure/figure.h"

class QPaintDevice;

namespace metaweave::charts {

/// Makes text drawing possible in this process: creates an off-screen QGuiApplication when the
/// caller has none, and loads DejaVu Sans from its installed file. Safe to call from any thread,
/// any number of times; a program that draws charts from several threads does best to call it
/// once from its main thread first. Throws ChartError when the font file cannot be loaded or the
/// program has made a QCoreApplication (which cannot draw text).
void ensure_chart_fonts();

/// The chart font at a size in points (DejaVu Sans, no hinting so sizes scale exactly).
QFont chart_font(double points);

/// Width and height of a text's unrotated box, in points: the advance and the font's line height.
QSizeF text_size_pt(const std::string& text, double points);

/// The box around a text rotated by `rotation` degrees and aligned on `anchor` by `ha`/`va`.
/// Works in any unit with y growing downwards: pass sizes in that unit.
QRectF aligned_box(QPointF anchor, QSizeF unrotated, double rotation, HAlign ha, VAlign va);

/// The unrotated text rectangle aligned on the anchor, relative to it, for a text that is turned
/// about its anchor after alignment.
QRectF anchored_rect(QSizeF unrotated, HAlign ha, VAlign va);

/// Box around `rect` (relative to the anchor) turned by `rotation` degrees about the anchor.
QRectF rotated_about_anchor(QPointF anchor, const QRectF& rect, double rotation);

}  // namespace metaweave::charts
