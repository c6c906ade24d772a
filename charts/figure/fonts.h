#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <string>

#include "charts/figure/figure.h"

class QPaintDevice;

namespace metaweave::charts {

/// Readies the chart facility; a program that draws charts outside its main thread calls it on
/// the main thread before it starts them. Creates an off-screen QGuiApplication when the
/// program has no application object (Qt wants it made on the main thread) and finds DejaVu
/// Sans among the installed fonts. Any number of calls. Throws ChartError when called outside
/// the main thread of a program without an application, when the program made a
/// QCoreApplication (which cannot draw text), or when DejaVu Sans is not installed.
void prepare_chart_facility();

/// What drawing calls first: prepare_chart_facility() unless that has succeeded already. On the
/// main thread it readies the facility itself; on another thread of a program without an
/// application it throws ChartError instead, since Qt's application object cannot be made there.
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
