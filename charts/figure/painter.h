#pragma once

class QPainter;
#include <QRectF>

namespace metaweave::charts {

struct Figure;

/// Paints the whole figure in pixel coordinates (one point is dpi / 72 pixels). The painter's
/// device must have the figure's dpi as its logical resolution, so that fonts get their size in
/// points. The caller may translate the painter to paint one band of the figure and pass that
/// band, in figure pixels, as `visible`: texts wholly outside it are skipped.
void paint_figure(const Figure& fig, QPainter& painter, const QRectF& visible = {});

}  // namespace metaweave::charts
