#include "charts/figure/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>

#include <unistd.h>

#include "charts/figure/chart_error.h"
#include "charts/figure/qt_runtime_folder.h"

namespace metaweave::charts {
namespace {

const QString kFamily = QStringLiteral("DejaVu Sans");

std::mutex g_mutex;  // held while the facility gets ready
std::atomic<bool> g_ready{false};
QString g_family;  // written once under g_mutex before g_ready is set, then only read

// Text is measured on a device of 720 dpi, where one point is ten pixels: fine enough that the
// measures match those of any image the chart is drawn on.
constexpr double kMeasureDpi = 720.0;

// The thread that runs main(): the one whose thread id is the process id. Qt wants its
// application object made there.
bool on_main_thread() {
  return ::gettid() == ::getpid();
}

void start_gui_if_needed(const char* off_main_thread) {
  if (QCoreApplication::instance() != nullptr) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
      throw ChartError("charts need a QGuiApplication, but this program made a QCoreApplication");
    return;
  }
  if (!on_main_thread()) throw ChartError(off_main_thread);
  // A library call from a plain program or a test: give Qt the application object it needs for
  // fonts. Off-screen, because charts never show a window.
  static int argc = 3;
  static char arg0[] = "metaweave-charts";
  static char arg1[] = "-platform";
  static char arg2[] = "offscreen";
  static char* argv[] = {arg0, arg1, arg2, nullptr};
  // A terminal program started from cron or ssh has no session.
  give_qt_a_runtime_folder();
  // Never deleted: Qt's own clean-up at exit may still reach for it.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

// The chart font, as the system's font configuration knows it.
void find_chart_font() {
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) {
    if (family.compare(kFamily, Qt::CaseInsensitive) == 0) {
      g_family = family;
      return;
    }
  }
  throw ChartError(
      "the chart font DejaVu Sans is not installed (Debian package fonts-dejavu-core)");
}

void get_ready(const char* off_main_thread) {
  if (g_ready.load(std::memory_order_acquire)) return;
  std::lock_guard lock(g_mutex);
  if (g_ready.load(std::memory_order_relaxed)) return;
  start_gui_if_needed(off_main_thread);
  find_chart_font();
  g_ready.store(true, std::memory_order_release);
}

}  // namespace

void prepare_chart_facility() {
  get_ready("charts::prepare_chart_facility() must be called on the main thread");
}

void ensure_chart_fonts() {
  get_ready(
      "this program has no Qt application: a chart drawn outside the main thread needs "
      "charts::prepare_chart_facility() called on the main thread first");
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
