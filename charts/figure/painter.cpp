/*
 * Draws a Figure with a QPainter in pixel coordinates. All geometry comes from placement.h in
 * points, and Scale turns it into pixels only at the moment of drawing. paint_figure fills the
 * background, draws each plot area, then the figure's free texts. Within an area the drawing order
 * decides what covers what: face, grid, bars, lines, violins, frame and ticks, markers, texts, and
 * the legend on top. When painting one band of the image, texts outside the `visible` band are
 * skipped.
 */
#include "charts/figure/painter.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>

#include "charts/figure/figure.h"
#include "charts/figure/fonts.h"
#include "charts/figure/placement.h"

namespace metaweave::charts {
namespace {

// Converts the point geometry of placement.h to pixels.
struct Scale {
  // Equals dpi / 72; at 144 dpi, one point is two pixels.
  double k;        // pixels per point
  QRectF visible;  // the band being painted, in pixels; empty for all
  QPointF px(QPointF p) const { return p * k; }
  QRectF px(const QRectF& r) const { return {r.x() * k, r.y() * k, r.width() * k, r.height() * k}; }
  double px(double v) const { return v * k; }
};

// Miter joins keep rectangle corners sharp; the cap defaults to flat so lines end exactly at their
// points.
QPen pen(const QColor& color, double width_px, Qt::PenCapStyle cap = Qt::FlatCap) {
  QPen p(color);
  p.setWidthF(width_px);
  p.setCapStyle(cap);
  p.setJoinStyle(Qt::MiterJoin);
  return p;
}

// Clipping is done on the geometry rather than with a clip region: the SVG writer ignores clip
// regions, and the result is the same on every device.
std::optional<QLineF> clip_line(QLineF line, const QRectF& box) {
  // Liang-Barsky: walk the line's parameter range through the four edges.
  double t0 = 0, t1 = 1;
  // Each index is one edge (left, right, top, bottom). Where p < 0 the line enters through that
  // edge, and where p > 0 it leaves.
  const double dx = line.dx(), dy = line.dy();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {line.x1() - box.left(), box.right() - line.x1(), line.y1() - box.top(),
                       box.bottom() - line.y1()};
  for (int i = 0; i < 4; ++i) {
    // A line parallel to this edge lies wholly outside it when q < 0.
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    // The parameter where the line meets this edge. For (-10,5)→(10,5) against a box from 0 to 10,
    // the left edge gives -10 / -20 = 0.5, so the clipped line runs from (0,5) to (10,5).
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    // When the line would enter after it leaves, no part of it is inside the box.
    if (t0 > t1) return std::nullopt;
  }
  return QLineF(line.pointAt(t0), line.pointAt(t1));
}

void draw_text(QPainter& p, const Scale& s, const PlacedText& t) {
  if (t.text.empty()) return;
  // The box is in points; it is turned into pixels and grown by 8 pixels, so a text just beside
  // the band is still drawn.
  if (!s.visible.isEmpty() && !s.px(t.box).adjusted(-8, -8, 8, 8).intersects(s.visible)) return;
  const QFont font = chart_font(t.points);
  // Metrics are taken on the painter's device, so `size` is in device pixels, matching the pixel
  // anchor.
  const QFontMetricsF fm(font, p.device());
  const QString text = QString::fromStdString(t.text);
  const QSizeF size(fm.horizontalAdvance(text), fm.height());
  p.save();
  p.setFont(font);
  p.setPen(t.color);
  // The rectangle is laid out relative to the anchor and the painter is turned at the anchor, so
  // the text pivots on it. The rotation is negated because Qt turns clockwise with y downwards.
  // The baseline sits one ascent below the rectangle's top.
  if (t.rotate_about_anchor) {
    const QRectF rect = anchored_rect(size, t.ha, t.va);
    p.translate(s.px(t.anchor));
    p.rotate(-t.rotation);
    p.drawText(QPointF(rect.left(), rect.top() + fm.ascent()), text);
  } else {
    // Otherwise the text is drawn centred on the rotated box's centre, so the turned text fills
    // the box that layout measured.
    const QRectF box = aligned_box(s.px(t.anchor), size, t.rotation, t.ha, t.va);
    p.translate(box.center());
    p.rotate(-t.rotation);
    p.drawText(QPointF(-size.width() / 2, -size.height() / 2 + fm.ascent()), text);
  }
  p.restore();
}

void draw_bars(QPainter& p, const Scale& s, const Style& style, const DataMap& map,
               const Axes& ax) {
  // Bars get the style's outline only when its colour is not fully transparent.
  const bool edged = style.bar_edge.alpha() > 0;
  for (const Bar& b : ax.bars) {
    QRectF r;
    if (ax.bars_horizontal) {
      // Horizontal bars run along x from 0 to their length and span pos ± width/2 along y; pos 2
      // with width 0.8 spans 1.6 to 2.4. min/max keeps negative lengths a proper rectangle.
      const double x0 = map.to_x(0), x1 = map.to_x(b.length);
      const double y0 = map.to_y(b.pos + b.width / 2), y1 = map.to_y(b.pos - b.width / 2);
      r = QRectF(QPointF(std::min(x0, x1), y0), QPointF(std::max(x0, x1), y1));
    } else {
      const double y0 = map.to_y(0), y1 = map.to_y(b.length);
      const double x0 = map.to_x(b.pos - b.width / 2), x1 = map.to_x(b.pos + b.width / 2);
      r = QRectF(QPointF(x0, std::min(y0, y1)), QPointF(x1, std::max(y0, y1)));
    }
    // Cuts bars at the plot frame.
    r = r.intersected(map.area);
    // A bar with its own outline is drawn however thin it is: the outline is what shows.
    if (b.edge ? r.isNull() : r.isEmpty()) continue;
    // A bar's own outline colour and width win; otherwise a 0.6 pt style outline, or none.
    if (b.edge)
      p.setPen(pen(*b.edge, s.px(b.edge_width_pt)));
    else
      p.setPen(edged ? pen(style.bar_edge, s.px(0.6)) : Qt::NoPen);
    p.setBrush(b.color);
    p.drawRect(s.px(r));
  }
}

void draw_violins(QPainter& p, const Scale& s, const Style& style, const DataMap& map,
                  const Axes& ax) {
  for (const Violin& v : ax.violins) {
    const QPen edge = pen(style.violin_edge, s.px(1.0), Qt::RoundCap);
    // A violin with fewer than two values has no outline to trace and is drawn as a flat line
    // flat_half_width either side of pos.
    if (v.values.size() < 2) {
      // Zero spread: every value is the same, so the violin collapses to a line at that value.
      p.setPen(pen(style.violin_edge, s.px(1.5), Qt::RoundCap));
      p.drawLine(s.px(map.to({v.pos - v.flat_half_width, v.median})),
                 s.px(map.to({v.pos + v.flat_half_width, v.median})));
      continue;
    }
    QPolygonF outline;
    // Traces the right side along the values, then the left side back in reverse order, mirroring
    // half_widths about pos into one closed polygon.
    for (size_t i = 0; i < v.values.size(); ++i)
      outline << s.px(map.to({v.pos + v.half_widths[i], v.values[i]}));
    for (size_t i = v.values.size(); i-- > 0;)
      outline << s.px(map.to({v.pos - v.half_widths[i], v.values[i]}));
    p.setPen(edge);
    p.setBrush(v.color);
    // Cutting a polygon is costly; violins nearly always lie wholly inside their area.
    const QRectF area_px = s.px(map.area);
    p.drawPolygon(area_px.contains(outline.boundingRect())
                      ? outline
                      : outline.intersected(QPolygonF(area_px)));

    // The inner box plot: a thin whisker line, a thick quartile bar and a white median dot.
    const QColor inner = style.violin_edge;
    p.setPen(pen(inner, s.px(1.2)));
    p.drawLine(s.px(map.to({v.pos, v.whisker_lo})), s.px(map.to({v.pos, v.whisker_hi})));
    p.setPen(pen(inner, s.px(6.0)));
    p.drawLine(s.px(map.to({v.pos, v.q1})), s.px(map.to({v.pos, v.q3})));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Qt::white));
    // The median dot has a radius of 2.2 points.
    const double r = s.px(2.2);
    p.drawEllipse(s.px(map.to({v.pos, v.median})), r, r);
  }
}

void draw_grid(QPainter& p, const Scale& s, const Style& style, const DataMap& map,
               const Axes& ax) {
  p.setPen(pen(style.grid_color, s.px(style.grid_width_pt)));
  // Only ticks within the range get a grid line, so no line falls outside the area; the grid is
  // drawn before the bars and lies under them.
  for (const Tick& t : ax.x.ticks)
    if (ax.x.range.contains(t.pos))
      p.drawLine(s.px(QPointF(map.to_x(t.pos), map.area.top())),
                 s.px(QPointF(map.to_x(t.pos), map.area.bottom())));
  for (const Tick& t : ax.y.ticks)
    if (ax.y.range.contains(t.pos))
      p.drawLine(s.px(QPointF(map.area.left(), map.to_y(t.pos))),
                 s.px(QPointF(map.area.right(), map.to_y(t.pos))));
}

void draw_frame_and_ticks(QPainter& p, const Scale& s, const Style& style, const DataMap& map,
                          const Axes& ax) {
  const QRectF a = map.area;
  // The left and bottom frame lines may sit at a data value instead of the area edge. Ticks hang
  // from those lines: x ticks downwards, y ticks leftwards. The right and top lines always stay on
  // the area edge.
  const double left = left_spine_pt(map, ax), bottom = bottom_spine_pt(map, ax);
  p.setPen(pen(style.frame_color, s.px(style.frame_width_pt), Qt::SquareCap));
  if (ax.frame.left) p.drawLine(s.px(QPointF(left, a.top())), s.px(QPointF(left, a.bottom())));
  if (ax.frame.right) p.drawLine(s.px(a.topRight()), s.px(a.bottomRight()));
  if (ax.frame.top) p.drawLine(s.px(a.topLeft()), s.px(a.topRight()));
  if (ax.frame.bottom)
    p.drawLine(s.px(QPointF(a.left(), bottom)), s.px(QPointF(a.right(), bottom)));

  p.setPen(pen(style.tick_color, s.px(0.8)));
  // A tick length of zero or less draws no ticks; area_texts uses the same length to space the
  // labels.
  if (ax.x.tick_length_pt > 0)
    for (const Tick& t : ax.x.ticks)
      if (ax.x.range.contains(t.pos))
        p.drawLine(s.px(QPointF(map.to_x(t.pos), bottom)),
                   s.px(QPointF(map.to_x(t.pos), bottom + ax.x.tick_length_pt)));
  if (ax.y.tick_length_pt > 0)
    for (const Tick& t : ax.y.ticks)
      if (ax.y.range.contains(t.pos))
        p.drawLine(s.px(QPointF(left, map.to_y(t.pos))),
                   s.px(QPointF(left - ax.y.tick_length_pt, map.to_y(t.pos))));
}

void draw_legend(QPainter& p, const Scale& s, const Figure& fig, const Axes& ax) {
  const LegendBox lb = legend_box(fig, ax);
  // The box is empty when the area has no legend entries.
  if (lb.box.isEmpty()) return;
  p.setPen(pen(fig.style.legend_edge, s.px(0.8)));
  // A transparent figure leaves the legend unfilled, with only its outline.
  p.setBrush(fig.transparent ? QColor(0, 0, 0, 0) : fig.style.legend_face);
  p.drawRoundedRect(s.px(lb.box), s.px(2.0), s.px(2.0));
  double y = lb.box.top() + lb.pad;
  for (const LegendEntry& e : ax.legend) {
    // Each entry takes one line_pt of height, and the colour patch fills its middle 60%; with
    // line_pt 15, the patch starts 3 points down and is 9 points high.
    const QRectF patch(lb.box.left() + lb.pad, y + lb.line_pt * 0.2, lb.patch_w, lb.line_pt * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(e.patch);
    p.drawRect(s.px(patch));
    const QPointF anchor(patch.right() + lb.pad, y + lb.line_pt / 2);
    // Its box too: a text without one lies in no band of the image and is never drawn.
    PlacedText t{
        e.label,
        anchor,
        lb.font_pt,
        0,
        HAlign::left,
        VAlign::center,
        fig.style.text_color,
        false,
        aligned_box(anchor, text_size_pt(e.label, lb.font_pt), 0, HAlign::left, VAlign::center)};
    draw_text(p, s, t);
    y += lb.line_pt;
  }
}

void draw_area(QPainter& p, const Scale& s, const Figure& fig, const Axes& ax) {
  const DataMap map = data_map(fig, ax);
  // A transparent figure paints no area face, so whatever lies behind shows through.
  if (!fig.transparent) {
    p.setPen(Qt::NoPen);
    p.setBrush(fig.style.axes_face);
    p.drawRect(s.px(map.area));
  }
  if (ax.grid) draw_grid(p, s, fig.style, map, ax);
  draw_bars(p, s, fig.style, map, ax);
  for (const Line& l : ax.lines) {
    // Lines are clipped in points against the area before being scaled.
    const auto clipped = clip_line(QLineF(map.to(l.from), map.to(l.to)), map.area);
    if (!clipped) continue;
    p.setPen(pen(l.color, s.px(l.width_pt)));
    p.drawLine(s.px(clipped->p1()), s.px(clipped->p2()));
  }
  draw_violins(p, s, fig.style, map, ax);

  // Drawn after the bars, lines and violins, so the frame and ticks lie on top of them; markers
  // come after and stay visible on the frame.
  draw_frame_and_ticks(p, s, fig.style, map, ax);
  p.setPen(Qt::NoPen);
  for (const Marker& m : ax.markers) {
    p.setBrush(m.color);
    const double r = s.px(m.size_pt / 2);
    p.drawEllipse(s.px(map.to(m.at)), r, r);
  }
  // Texts are placed again here by the same functions the layout used, so they land where room was
  // made for them.
  for (const PlacedText& t : area_texts(fig, ax)) draw_text(p, s, t);
  draw_legend(p, s, fig, ax);
}

}  // namespace

void paint_figure(const Figure& fig, QPainter& p, const QRectF& visible) {
  // Points become pixels at dpi / 72.
  const Scale s{fig.dpi / 72.0, visible};
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  if (!fig.transparent) {
    p.setPen(Qt::NoPen);
    // The figure's own face, when set, replaces the style's figure colour. The rectangle is
    // already in pixels and bypasses Scale.
    p.setBrush(fig.face.value_or(fig.style.figure_face));
    p.drawRect(QRectF(0, 0, fig.pixel_width(), fig.pixel_height()));
  }
  // Areas are painted in order, so a later one covers an earlier one where they overlap; the
  // figure's free texts come last, above all areas.
  for (const Axes& ax : fig.axes) draw_area(p, s, fig, ax);
  for (const PlacedText& t : figure_texts(fig)) draw_text(p, s, t);
}

}  // namespace metaweave::charts
