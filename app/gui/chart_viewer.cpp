#include "app/gui/chart_viewer.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>

#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/gui/chart_image.h"
#include "app/gui/dialogs.h"
#include "app/gui/images.h"

namespace metaweave::gui {

namespace {

constexpr int kPathRole = Qt::UserRole;

// Charts are drawn for paper: black on white, or on nothing where transparent. They keep that
// background whatever the desktop's colours.
void paper_colours(QWidget* widget) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  widget->setPalette(palette);
  widget->setBackgroundRole(QPalette::Window);
  widget->setAutoFillBackground(true);
}

// Decoding a large chart takes a moment; the pointer says so.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

QPointer<ChartViewer>& the_viewer() {
  static QPointer<ChartViewer> viewer;
  return viewer;
}

}  // namespace

ChartViewer::ChartViewer(QWidget* parent) : QWidget(parent) {
  setObjectName("chart_viewer");
  setWindowTitle("Metaweave charts");
  setWindowIcon(window_icon());
  setAttribute(Qt::WA_DeleteOnClose);

  list_ = new QListWidget(this);
  list_->setObjectName("charts");
  list_->setSelectionMode(QAbstractItemView::SingleSelection);

  area_ = new QScrollArea(this);
  area_->setObjectName("chart area");
  area_->setAlignment(Qt::AlignCenter);
  paper_colours(area_->viewport());
  chart_ = new QLabel(area_);
  chart_->setObjectName("chart");
  chart_->setAlignment(Qt::AlignCenter);
  chart_->setWordWrap(true);
  // The area gives the label its size, never the picture inside it.
  chart_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  paper_colours(chart_);
  area_->setWidget(chart_);
  area_->viewport()->installEventFilter(this);

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(list_);
  splitter->addWidget(area_);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({220, 780});

  zoom_ = new QPushButton("100 %", this);
  zoom_->setObjectName("100 %");
  zoom_->setCheckable(true);
  zoom_->setToolTip("Show the chart at its own size instead of fitted to the window");
  open_folder_ = new QPushButton("Open folder", this);
  open_folder_->setObjectName("Open folder");
  open_file_ = new QPushButton("Open in viewer", this);
  open_file_->setObjectName("Open in viewer");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(zoom_);
  buttons->addStretch(1);
  buttons->addWidget(open_folder_);
  buttons->addWidget(open_file_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);
  resize(1000, 700);

  settle_ = new QTimer(this);
  settle_->setObjectName("settle");
  settle_->setSingleShot(true);
  settle_->setInterval(150);
  connect(settle_, &QTimer::timeout, this, [this] {
    if (!actual_size()) show_selected();
  });
  connect(list_, &QListWidget::currentRowChanged, this, [this] { show_selected(); });
  connect(zoom_, &QPushButton::toggled, this, [this] { show_selected(); });
  connect(open_folder_, &QPushButton::clicked, this, [this] { open_selected(true); });
  connect(open_file_, &QPushButton::clicked, this, [this] { open_selected(false); });
  show_selected();
}

void ChartViewer::set_charts(const std::vector<std::filesystem::path>& pngs) {
  {
    const QSignalBlocker quiet_list(list_);
    const QSignalBlocker quiet_zoom(zoom_);
    list_->clear();
    for (const std::filesystem::path& png : pngs) {
      const QString path = QString::fromStdString(png.string());
      auto* item = new QListWidgetItem(QFileInfo(path).fileName(), list_);
      item->setData(kPathRole, path);
      item->setToolTip(QDir::toNativeSeparators(path));
    }
    if (!pngs.empty()) list_->setCurrentRow(0);
    zoom_->setChecked(false);
    // The list as wide as its longest name, within reason: names are read whole.
    int widest = 0;
    for (int i = 0; i < list_->count(); ++i)
      widest = std::max(widest, list_->fontMetrics().horizontalAdvance(list_->item(i)->text()));
    if (auto* splitter = qobject_cast<QSplitter*>(list_->parentWidget())) {
      const int list_width = std::clamp(widest + 40, 220, width() / 2);
      splitter->setSizes({list_width, std::max(1, width() - list_width)});
    }
  }
  // Read anew even where the list is the same: a later run may have rewritten the files.
  show_selected();
}

void ChartViewer::set_actual_size(bool actual) {
  zoom_->setChecked(actual);
}

bool ChartViewer::actual_size() const {
  return zoom_->isChecked();
}

QString ChartViewer::selected_file() const {
  const QListWidgetItem* item = list_->currentItem();
  return item ? item->data(kPathRole).toString() : QString();
}

void ChartViewer::show_selected() {
  settle_->stop();
  waiting_for_area_ = false;
  full_size_ = {};
  // Let go of the picture shown before the next is decoded: only one is ever held.
  chart_->clear();

  const QString file = selected_file();
  const QFileInfo info(file);
  open_file_->setEnabled(!file.isEmpty() && info.isFile());
  open_folder_->setEnabled(!file.isEmpty() && info.absoluteDir().exists());
  zoom_->setEnabled(!file.isEmpty());
  if (file.isEmpty()) {
    show_text(list_->count() ? QString() : QString("No charts to show"));
    return;
  }

  area_fits_content(true);
  ChartImage read;
  if (actual_size()) {
    const WaitCursor wait;
    read = read_chart_full(file);
  } else {
    const QSize bounds = area_in_device_pixels();
    if (bounds.isEmpty()) {
      // Not laid out yet: the first real size of the area reads it.
      waiting_for_area_ = true;
      return;
    }
    const WaitCursor wait;
    read = read_chart_fitted(file, bounds);
  }
  if (!read.problem.isEmpty()) {
    show_text(read.problem);
    return;
  }
  full_size_ = read.full_size;
  show_image(std::move(read.image));
}

void ChartViewer::show_text(const QString& text) {
  area_fits_content(true);
  chart_->setText(text);
}

void ChartViewer::show_image(QImage image) {
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(devicePixelRatioF());
  const QSize shown = pixmap.deviceIndependentSize().toSize();
  chart_->setPixmap(pixmap);
  if (actual_size()) {
    area_fits_content(false);
    chart_->resize(shown);
  }
}

void ChartViewer::area_fits_content(bool fits) {
  // Fitted, the label is the whole area and no scroll bar takes room from it; at 100 % the label
  // is the picture's size and the area scrolls over it.
  const Qt::ScrollBarPolicy bars = fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  area_->setHorizontalScrollBarPolicy(bars);
  area_->setVerticalScrollBarPolicy(bars);
  area_->setWidgetResizable(fits);
}

QSize ChartViewer::area_in_device_pixels() const {
  return area_->viewport()->size() * devicePixelRatioF();
}

bool ChartViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_->viewport() && event->type() == QEvent::Resize) {
    const auto* resize = static_cast<QResizeEvent*>(event);
    if (resize->size() != resize->oldSize()) follow_area_size();
  }
  return QWidget::eventFilter(watched, event);
}

void ChartViewer::follow_area_size() {
  if (actual_size()) return;
  if (waiting_for_area_) {
    if (!area_in_device_pixels().isEmpty()) show_selected();
    return;
  }
  if (!full_size_.isValid()) return;
  const QSize target = fitted_size(full_size_, area_in_device_pixels());
  const QPixmap shown = chart_->pixmap();
  if (target.isEmpty() || shown.isNull() || shown.size() == target) return;
  // The picture on hand, scaled now; the file, decoded at the new size once resizing stops.
  // `target` has the file's own aspect ratio already, which the shown picture may miss by a
  // pixel of rounding.
  QPixmap quick = shown.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  quick.setDevicePixelRatio(devicePixelRatioF());
  chart_->setPixmap(quick);
  settle_->start();
}

void ChartViewer::open_selected(bool folder) {
  const QFileInfo info(selected_file());
  const QString target = folder ? info.absolutePath() : info.absoluteFilePath();
  if (!open_url(QUrl::fromLocalFile(target)))
    show_message(this, Box::Error, "Error",
                 "No application could open " + QDir::toNativeSeparators(target));
}

ChartViewer* show_charts(const std::vector<std::filesystem::path>& pngs) {
  QPointer<ChartViewer>& viewer = the_viewer();
  if (!viewer) viewer = new ChartViewer;
  // Shown first, so that the chart is read at the size of its laid-out area.
  if (viewer->isMinimized())
    viewer->showNormal();
  else
    viewer->show();
  viewer->set_charts(pngs);
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

ChartViewer* offer_charts(QWidget* window, std::vector<std::filesystem::path> pngs) {
  if (pngs.empty() || (window && !window->isVisible())) return nullptr;
  return show_charts(pngs);
}

}  // namespace metaweave::gui
