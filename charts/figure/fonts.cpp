#include "charts/figure/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "charts/figure/chart_error.h"

#ifndef METAWEAVE_CHART_FONT
#define METAWEAVE_CHART_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace metaweave::charts {
namespace {

QString g_family;  // written once under the once_flag, then only read

// Text is measured on a device of 720 dpi, where one point is ten pixels: fine enough that the
// measures match those of any image the chart is drawn on.
constexpr double kMeasureDpi = 720.0;

void start_gui_if_needed() {
  if (QCoreApplication::instance() != nullptr) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
      throw ChartError("charts need a QGuiApplication, but this program made a QCoreApplication");
    return;
  }
  // A library call from a plain program or a test: give Qt the application object it needs for
  // fonts. Off-screen, because charts never show a window.
  static int argc = 3;
  static char arg0[] = "metaweave-charts";
  static char arg1[] = "-platform";
  static char arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  // Never deleted: Qt's own clean-up at exit may still reach for it.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace

void ensure_chart_fonts() {
  static std::once_flag once;
  static std::string failure;
  std::call_once(once, [] {
    try {
      start_gui_if_needed();
    } catch (const ChartError& e) {
      failure = e.what();
      return;
    }
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(METAWEAVE_CHART_FONT));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty())
      failure = "cannot load the chart font " + std::string(METAWEAVE_CHART_FONT);
    else
      g_family = families.front();
  });
  if (!failure.empty()) throw ChartError(failure);
}

QFont chart_font(double points) {
  ensure_chart_fonts();
  QFont font(g_family);
  font.setPointSizeF(points);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QSizeF text_size_pt(const std::string& text, double points) {
  thread_local QImage device = [] {
    QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dpm = static_cast<int>(std::lround(kMeasureDpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
  }();
  const QFontMetricsF fm(chart_font(points), &device);
  const double scale = 72.0 / kMeasureDpi;
  return {fm.horizontalAdvance(QString::fromStdString(text)) * scale, fm.height() * scale};
}

QRectF aligned_box(QPointF anchor, QSizeF size, double rotation, HAlign ha, VAlign va) {
  const double rad = rotation * M_PI / 180.0;
  const double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
  const double w = size.width() * c + size.height() * s;
  const double h = size.width() * s + size.height() * c;
  double left = anchor.x();
  if (ha == HAlign::center) left -= w / 2;
  if (ha == HAlign::right) left -= w;
  double top = anchor.y();
  if (va == VAlign::center) top -= h / 2;
  if (va == VAlign::bottom) top -= h;
  return {left, top, w, h};
}

QRectF anchored_rect(QSizeF size, HAlign ha, VAlign va) {
  return aligned_box(QPointF(0, 0), size, 0, ha, va);
}

QRectF rotated_about_anchor(QPointF anchor, const QRectF& rect, double rotation) {
  const double rad = -rotation * M_PI / 180.0;  // y grows downwards
  const double c = std::cos(rad), s = std::sin(rad);
  double l = 1e300, r = -1e300, t = 1e300, b = -1e300;
  for (const QPointF& p :
       {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()}) {
    const double x = p.x() * c - p.y() * s, y = p.x() * s + p.y() * c;
    l = std::min(l, x);
    r = std::max(r, x);
    t = std::min(t, y);
    b = std::max(b, y);
  }
  return QRectF(QPointF(l, t), QPointF(r, b)).translated(anchor);
}

}  // namespace metaweave::charts
