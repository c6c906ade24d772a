#pragma once

class QPainter;

namespace metaweave::charts {

struct Figure;

/// Paints the whole figure in pixel coordinates (one point is dpi / 72 pixels). The painter's
/// device must have the figure's dpi as its logical resolution, so that fonts get their size in
/// points. The caller may translate the painter to paint one band of the figure.
void paint_figure(const Figure& fig, QPainter& painter);

}  // namespace metaweave::charts
