// The chart viewer on the pictures of a run, driven under the offscreen platform: the list, the
// fitted and the 100 % views, the hand-over to the desktop (recorded by the dialogs' test hooks)
// and the one window that later charts reuse.

#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/gui/chart_viewer.h"
#include "app/gui/dialogs.h"
#include "tests/support/temp_dir.h"

using namespace metaweave;
using namespace metaweave::gui;
namespace fs = std::filesystem;

namespace {

// A picture whose left half is `left` and right half `right`, so a test can tell which file is
// shown and that it is not mirrored or cropped.
void write_png(const fs::path& file, QSize size, QColor left, QColor right) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(right);
  QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), left);
  QVERIFY(image.save(QString::fromStdString(file.string()), "PNG"));
}

QLabel* chart_of(ChartViewer* viewer) {
  return viewer->findChild<QLabel*>("chart");
}
QScrollArea* area_of(ChartViewer* viewer) {
  return viewer->findChild<QScrollArea*>("chart area");
}
QListWidget* list_of(ChartViewer* viewer) {
  return viewer->findChild<QListWidget*>("charts");
}
QPushButton* button(ChartViewer* viewer, const QString& name) {
  return viewer->findChild<QPushButton*>(name);
}

QStringList listed(ChartViewer* viewer) {
  QStringList names;
  for (int i = 0; i < list_of(viewer)->count(); ++i) names << list_of(viewer)->item(i)->text();
  return names;
}

std::vector<QWidget*> viewers() {
  std::vector<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "chart_viewer") out.push_back(w);
  return out;
}

QColor colour_at(const QPixmap& pixmap, double x_fraction) {
  const QImage image = pixmap.toImage();
  return image.pixelColor(int(image.width() * x_fraction), image.height() / 2);
}

struct Chart {
  const char* name;
  QSize size;  // invalid: not a picture
  QColor left, right;
};

// Given in this order, which is not the order of their names.
const Chart kCharts[] = {{"wide_chart.png", {3000, 2000}, Qt::red, Qt::blue},
                         {"missing.png", {}, {}, {}},
                         {"small.png", {120, 80}, Qt::green, Qt::black},
                         {"broken.png", {}, {}, {}},
                         {"tall.png", {300, 1500}, Qt::yellow, Qt::magenta}};

}  // namespace

class ChartViewerTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<testing::TempDir> dir_;
  std::vector<fs::path> pngs_;

  fs::path png(const char* name) const { return *dir_ / name; }

  // The shown picture fits the area, keeps its aspect ratio, fills the area in one direction
  // (or keeps its own size where it is smaller) and is the file's picture, not mirrored.
  void check_fitted(ChartViewer* viewer, const Chart& chart) {
    const QPixmap shown = chart_of(viewer)->pixmap();
    QVERIFY2(!shown.isNull(), chart.name);
    const QSize area = area_of(viewer)->viewport()->size();
    QVERIFY2(shown.width() <= area.width() && shown.height() <= area.height(), chart.name);
    QVERIFY2(shown.width() <= chart.size.width(), chart.name);  // never enlarged
    if (chart.size.width() <= area.width() && chart.size.height() <= area.height()) {
      QCOMPARE(shown.size(), chart.size);
    } else {
      QVERIFY2(shown.width() == area.width() || shown.height() == area.height(), chart.name);
      // The same aspect ratio, but for rounding to whole pixels (one pixel either way).
      const qint64 skew =
          qint64(shown.width()) * chart.size.height() - qint64(shown.height()) * chart.size.width();
      QVERIFY2(std::abs(skew) <= std::max(chart.size.width(), chart.size.height()), chart.name);
    }
    QCOMPARE(colour_at(shown, 0.25), chart.left);
    QCOMPARE(colour_at(shown, 0.75), chart.right);
  }

 private slots:
  void initTestCase() { test_hooks::enable(); }

  void init() {
    test_hooks::reset();
    dir_ = std::make_unique<testing::TempDir>();
    pngs_.clear();
    for (const Chart& chart : kCharts) {
      pngs_.push_back(png(chart.name));
      if (chart.size.isValid()) write_png(png(chart.name), chart.size, chart.left, chart.right);
    }
    // A PNG signature and then nothing a decoder can use.
    dir_->write("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not a chart at all");
  }

  void cleanup() {
    for (QWidget* w : viewers()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void listsTheFilesInOrderAndFitsEachToTheWindow() {
    ChartViewer* viewer = show_charts(pngs_);
    QCOMPARE(viewer->objectName(), QString("chart_viewer"));
    QCOMPARE(viewer->windowTitle(), QString("Metaweave charts"));
    QVERIFY(!viewer->windowIcon().isNull());
    QVERIFY(viewer->isVisible());
    QCOMPARE(listed(viewer),
             QStringList({"wide_chart.png", "missing.png", "small.png", "broken.png", "tall.png"}));
    QCOMPARE(list_of(viewer)->currentRow(), 0);
    QVERIFY(!viewer->actual_size());

    for (int row = 0; row < int(std::size(kCharts)); ++row) {
      const Chart& chart = kCharts[row];
      list_of(viewer)->setCurrentRow(row);
      if (chart.size.isValid()) {
        check_fitted(viewer, chart);
        QVERIFY(!area_of(viewer)->horizontalScrollBar()->isVisible());
        QVERIFY(!area_of(viewer)->verticalScrollBar()->isVisible());
      } else {
        // A short text naming the file stands in for the picture.
        QVERIFY2(chart_of(viewer)->pixmap().isNull(), chart.name);
        QVERIFY2(chart_of(viewer)->text().startsWith(chart.name), chart.name);
        QVERIFY2(chart_of(viewer)->text().contains("cannot be shown"), chart.name);
      }
    }
    QVERIFY(chart_of(viewer)->text().isEmpty());  // a picture again leaves no text behind
  }

  void followsTheWindowWhenItIsResized() {
    ChartViewer* viewer = show_charts(pngs_);
    check_fitted(viewer, kCharts[0]);
    const QSize before = chart_of(viewer)->pixmap().size();
    viewer->resize(700, 450);
    QTRY_VERIFY(chart_of(viewer)->pixmap().width() < before.width());
    check_fitted(viewer, kCharts[0]);
    // Once the size settles the file is decoded anew; the picture keeps fitting.
    auto* settle = viewer->findChild<QTimer*>("settle");
    QVERIFY(settle);
    QTRY_VERIFY(!settle->isActive());
    check_fitted(viewer, kCharts[0]);
  }

  void hundredPercentShowsThePictureAtItsOwnSize() {
    // A 600-dpi chart is beyond Qt's default decoding limit; a lowered limit plays that part.
    const int saved_limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(10);  // MB, below the 3000 x 2000 picture's 23

    ChartViewer* viewer = show_charts(pngs_);
    check_fitted(viewer, kCharts[0]);  // decoded at the fitted size, within the limit
    button(viewer, "100 %")->click();
    QVERIFY(viewer->actual_size());
    QCOMPARE(chart_of(viewer)->pixmap().size(), QSize(3000, 2000));
    QCOMPARE(chart_of(viewer)->size(), QSize(3000, 2000));
    QVERIFY(area_of(viewer)->horizontalScrollBar()->maximum() > 0);
    QVERIFY(area_of(viewer)->verticalScrollBar()->maximum() > 0);
    QTRY_VERIFY(area_of(viewer)->horizontalScrollBar()->isVisible());
    QCOMPARE(colour_at(chart_of(viewer)->pixmap(), 0.25), QColor(Qt::red));
    QCOMPARE(QImageReader::allocationLimit(), 10);  // raised for that read only

    // Another chart is shown at 100 % too; a broken one still shows its text.
    list_of(viewer)->setCurrentRow(2);
    QCOMPARE(chart_of(viewer)->pixmap().size(), QSize(120, 80));
    list_of(viewer)->setCurrentRow(3);
    QVERIFY(chart_of(viewer)->text().startsWith("broken.png"));

    list_of(viewer)->setCurrentRow(0);
    button(viewer, "100 %")->click();
    QVERIFY(!viewer->actual_size());
    check_fitted(viewer, kCharts[0]);
    QCOMPARE(area_of(viewer)->horizontalScrollBar()->maximum(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!area_of(viewer)->horizontalScrollBar()->isVisible());
    QImageReader::setAllocationLimit(saved_limit);
  }

  void openButtonsHandTheFileOrItsFolderToTheDesktop() {
    ChartViewer* viewer = show_charts(pngs_);
    button(viewer, "Open folder")->click();
    button(viewer, "Open in viewer")->click();
    const QString folder = QString::fromStdString(dir_->path().string());
    const QString wide = QString::fromStdString(png("wide_chart.png").string());
    QCOMPARE(test_hooks::opened_urls(),
             std::vector<QUrl>({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(wide)}));

    // A missing file has a folder to open but no picture to hand over.
    list_of(viewer)->setCurrentRow(1);
    QVERIFY(button(viewer, "Open folder")->isEnabled());
    QVERIFY(!button(viewer, "Open in viewer")->isEnabled());
    // A file Qt cannot read may still open in an application of the desktop.
    list_of(viewer)->setCurrentRow(3);
    QVERIFY(button(viewer, "Open in viewer")->isEnabled());
    button(viewer, "Open in viewer")->click();
    QCOMPARE(test_hooks::opened_urls().back(),
             QUrl::fromLocalFile(QString::fromStdString(png("broken.png").string())));
    QVERIFY(test_hooks::shown_messages().empty());
  }

  void laterChartsReuseTheOneWindow() {
    QPointer<ChartViewer> first = show_charts(pngs_);
    list_of(first)->setCurrentRow(4);
    button(first, "100 %")->click();

    // The same files again, one rewritten by a later run: read anew, from the top, fitted.
    write_png(png("wide_chart.png"), {1000, 2500}, Qt::cyan, Qt::darkGreen);
    ChartViewer* again = show_charts(pngs_);
    QCOMPARE(again, first.data());
    QCOMPARE(viewers().size(), std::size_t(1));
    QCOMPARE(list_of(again)->currentRow(), 0);
    QVERIFY(!again->actual_size());
    check_fitted(again, {"wide_chart.png", {1000, 2500}, Qt::cyan, Qt::darkGreen});

    ChartViewer* other = show_charts({png("small.png")});
    QCOMPARE(other, first.data());
    QCOMPARE(listed(other), QStringList({"small.png"}));
    check_fitted(other, kCharts[2]);

    // No charts: a word, and nothing to open.
    show_charts({});
    QCOMPARE(chart_of(first)->text(), QString("No charts to show"));
    for (const char* name : {"100 %", "Open folder", "Open in viewer"})
      QVERIFY2(!button(first, name)->isEnabled(), name);

    // Once closed, the next charts open a new window.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    ChartViewer* reopened = show_charts(pngs_);
    QVERIFY(reopened);
    QCOMPARE(viewers().size(), std::size_t(1));
    QCOMPARE(list_of(reopened)->count(), int(std::size(kCharts)));
  }

  void offeredChartsOpenForAWindowStillOpen() {
    QWidget window;
    window.show();
    QVERIFY(!offer_charts(&window, {}));
    QVERIFY(viewers().empty());
    ChartViewer* viewer = offer_charts(&window, pngs_);
    QVERIFY(viewer);
    QCOMPARE(listed(viewer).size(), qsizetype(std::size(kCharts)));
    QVERIFY(offer_charts(nullptr, {png("tall.png")}) == viewer);
    QCOMPARE(listed(viewer), QStringList({"tall.png"}));

    window.close();
    QVERIFY(!offer_charts(&window, pngs_));
    QCOMPARE(listed(viewer), QStringList({"tall.png"}));
  }
};

QTEST_MAIN(ChartViewerTest)
#include "chart_viewer_test.moc"
