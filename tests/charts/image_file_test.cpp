// Written image files: sizes, transparency, formats, whole-file writes, refusals, threads.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "charts/figure/chart_error.h"
#include "charts/figure/fonts.h"
#include "charts/figure/image_file.h"
#include "charts/figure/painter.h"
#include "charts/figure/png_encoder.h"
#include "charts/plotDB.h"
#include "tests/charts/chart_test_support.h"

namespace metaweave::charts {
namespace {

using testing::read_file;
using testing::TempDir;

// Builds bar-chart parameters for three categories with the given size in inches, dpi and output
// path. save is set, so all_plot writes to the path; tests that want only the Figure clear save
// afterwards.
plotDB::AllPlotParams small_chart(double w, double h, int dpi, const std::string& path) {
  plotDB::AllPlotParams p;
  p.plot_data_dict = {{"Blood", 3}, {"Urine", 1}, {"Saliva", 4}};
  p.title = "Disposition";
  p.x_name = "Biofluid";
  p.W_and_H = {w, h};
  p.dpi = dpi;
  p.save = true;
  p.where_to_save = path;
  return p;
}

// Decodes PNG bytes held in memory; a null QImage results if the bytes are not a readable PNG.
QImage decode(const QByteArray& png) {
  return QImage::fromData(png, "PNG");
}

// Largest difference of any channel of any pixel, compared premultiplied: undoing the
// premultiplication for the file may round a channel differently from Qt's own conversion.
int largest_difference(const QImage& a, const QImage& b) {
  // 256 is one more than any per-channel difference can be, so a size mismatch fails any small
  // tolerance.
  if (a.size() != b.size()) return 256;
  const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int worst = 0;
  for (int y = 0; y < pa.height(); ++y)
    for (int x = 0; x < pa.width(); ++x) {
      const QRgb p = pa.pixel(x, y), q = pb.pixel(x, y);
      // Shifts of 0, 8, 16 and 24 pick the four bytes of the QRgb, so blue, green, red and alpha
      // are all compared.
      for (int shift : {0, 8, 16, 24})
        worst = std::max(worst, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
    }
  return worst;
}

// The pixel size is inches times dpi: 2×50 by 1.5×50 gives 100 by 75, and 3×33 by 2×33 gives 99 by
// 66. The file must be opaque and record its dpi, read back from dots per metre at 0.0254 metres
// per inch.
TEST(PngFile, MeasuresSizeTimesDpiAndRecordsTheDpi) {
  TempDir dir;
  const struct {
    double w, h;
    int dpi;
    int px_w, px_h;
  } cases[] = {{2, 1.5, 50, 100, 75}, {1, 0.5, 600, 600, 300}, {3, 2, 33, 99, 66}};
  for (const auto& c : cases) {
    // Every case writes to the same path, so the later cases also replace an existing file.
    const std::string path = dir.file("chart.png");
    plotDB::all_plot(small_chart(c.w, c.h, c.dpi, path));
    QImage img(QString::fromStdString(path));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), c.px_w);
    EXPECT_EQ(img.height(), c.px_h);
    EXPECT_FALSE(img.hasAlphaChannel());
    EXPECT_NEAR(img.dotsPerMeterX() * 0.0254, c.dpi, 0.05);
  }
}

TEST(PngFile, TransparentBackgroundHasAlphaZeroAndBarsStayOpaque) {
  // The path is empty and save is cleared, so the figure is only built and encoded in memory.
  auto p = small_chart(3, 3, 40, "");
  p.save = false;
  p.transparent = true;
  const Figure fig = plotDB::all_plot(p);
  const QImage img = decode(encode_png(fig));
  ASSERT_TRUE(img.hasAlphaChannel());
  // Two opposite corners lie outside every bar, so both must be fully transparent.
  EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(img.pixel(img.width() - 1, img.height() - 1)), 0);
  // The middle of the tallest bar ("Saliva", the third): opaque blue.
  const auto& ax = fig.axes[0];
  // Maps data x = 2 (the third bar's position) and y = 2 (half of Saliva's 4) into figure
  // fractions through the axes' placement and range.
  const double x = ax.left + ax.width * (2 - ax.x.range.lo) / ax.x.range.span();
  const double y = ax.bottom + ax.height * (2 - ax.y.range.lo) / ax.y.range.span();
  // Figure fractions grow upwards from the bottom while image rows grow downwards, hence 1 - y.
  const QRgb bar =
      img.pixel(static_cast<int>(x * img.width()), static_cast<int>((1 - y) * img.height()));
  EXPECT_EQ(qAlpha(bar), 255);
  EXPECT_EQ(qBlue(bar), 255);
  EXPECT_EQ(qRed(bar), 0);
}

TEST(PngFile, BandsJoinIntoTheSameImageAsOnePainting) {
  auto p = small_chart(4, 3, 30, "");
  p.save = false;
  p.rot = 30;
  for (bool transparent : {false, true}) {
    p.transparent = transparent;
    const Figure fig = plotDB::all_plot(p);
    // The picture painted in one go on one image...
    QImage whole(fig.pixel_width(), fig.pixel_height(),
                 transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // The dots per metre come from dpi: 30 / 0.0254 ≈ 1181.1, rounded to 1181.
    const int dpm = static_cast<int>(std::lround(fig.dpi / 0.0254));
    whole.setDotsPerMeterX(dpm);
    whole.setDotsPerMeterY(dpm);
    whole.fill(Qt::transparent);
    {
      QPainter painter(&whole);
      paint_figure(fig, painter);
    }
    // Converting to unpremultiplied ARGB32 puts the reference in the same format as the decoded
    // files, so QImage equality compares like with like.
    const QImage expected = whole.convertToFormat(QImage::Format_ARGB32);
    // ...and the same figure painted in bands of 7 rows on three threads, and in one band.
    PngOptions banded;
    banded.band_rows = 7;
    banded.threads = 3;
    PngOptions single;
    // 100000 rows exceed the 90-row image, so the whole figure is encoded as one band.
    single.band_rows = 100000;
    single.threads = 1;
    const QImage a = decode(encode_png(fig, banded)).convertToFormat(QImage::Format_ARGB32);
    const QImage b = decode(encode_png(fig, single)).convertToFormat(QImage::Format_ARGB32);
    // This uses the same banding with own_repeats cleared. The decoded pixels must still match, so
    // the option may change only the compressed bytes and never the picture.
    PngOptions zlib_only = banded;
    zlib_only.own_repeats = false;
    const QImage c = decode(encode_png(fig, zlib_only)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(a, c) << "transparent=" << transparent;
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a, b) << "transparent=" << transparent;
    // Transparent pixels may differ by one per channel through premultiplication rounding (see
    // largest_difference). Opaque images must match exactly.
    if (transparent)
      EXPECT_LE(largest_difference(a, expected), 1);
    else
      EXPECT_EQ(a, expected);
  }
}

TEST(PngFile, ALegendShowsItsTextInEveryBandAsInOnePainting) {
  plotDB::LollParams loll;
  loll.plot_data_dict = {{"HMDB0000001", 0.5}, {"HMDB0000002", 40}};
  loll.legend_label = "Water Solubility";
  loll.dpi = 60;
  const Figure fig = plotDB::lollplot(loll);
  // The comparison below only means something if some axes carries a legend.
  ASSERT_TRUE(std::any_of(fig.axes.begin(), fig.axes.end(),
                          [](const Axes& a) { return !a.legend.empty(); }));
  QImage whole(fig.pixel_width(), fig.pixel_height(), QImage::Format_RGB32);
  const int dpm = static_cast<int>(std::lround(fig.dpi / 0.0254));
  whole.setDotsPerMeterX(dpm);
  whole.setDotsPerMeterY(dpm);
  {
    QPainter painter(&whole);
    paint_figure(fig, painter);
  }
  // In bands, as a 600-dpi chart is drawn: the legend's text is in the band it lies in.
  PngOptions banded;
  banded.band_rows = 7;
  banded.threads = 2;
  const QImage bands = decode(encode_png(fig, banded)).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(bands, whole.convertToFormat(QImage::Format_ARGB32));
}

// The extension is read regardless of case, so ".SVG" still gives an SVG. The view box must equal
// the pixel size: 2×50 by 1×50.
TEST(SvgFile, IsAValidSvgOfTheFigureSize) {
  TempDir dir;
  const std::string path = dir.file("chart.SVG");
  plotDB::all_plot(small_chart(2, 1, 50, path));
  const std::string text = read_file(path);
  EXPECT_NE(text.find("<svg"), std::string::npos);
  QSvgRenderer svg(QByteArray::fromStdString(text));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox().size(), QSize(100, 50));
}

// Each case must throw before anything is written: zero or negative dpi, a zero or negative side,
// and 100 inches at 1000 dpi, which is 100000 pixels a side.
TEST(ImageFile, RefusesBadSizesBeforeDrawingAndWritesNothing) {
  TempDir dir;
  const struct {
    double w, h;
    int dpi;
  } cases[] = {{14, 14, 0}, {14, 14, -600}, {0, 14, 600}, {14, -1, 600}, {100, 100, 1000}};
  for (const auto& c : cases) {
    const std::string path = dir.file("bad.png");
    EXPECT_THROW(plotDB::all_plot(small_chart(c.w, c.h, c.dpi, path)), ChartError)
        << c.w << "x" << c.h << "@" << c.dpi;
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  // 20000/600 inches at 600 dpi is exactly 20000 pixels a side and is accepted, while one pixel
  // more in width throws.
  EXPECT_NO_THROW(check_image_size(20000.0 / 600, 20000.0 / 600, 600));  // exactly the limit
  EXPECT_THROW(check_image_size(20001.0 / 600, 20000.0 / 600, 600), ChartError);
  // No temporary or partial file may remain from any refused case.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(ImageFile, ReplacesAnEarlierChartWholeAndKeepsItWhenAWriteFails) {
  TempDir dir;
  const std::string path = dir.file("Route.png");
  { std::ofstream(path) << "an earlier chart"; }
  // dpi 0 is refused, so the earlier contents must stay as they were.
  EXPECT_THROW(plotDB::all_plot(small_chart(2, 2, 0, path)), ChartError);
  EXPECT_EQ(read_file(path), "an earlier chart");
  plotDB::all_plot(small_chart(2, 2, 20, path));
  // Bytes 1 to 3 of a PNG file are the letters "PNG" of its signature, so the earlier text was
  // replaced whole.
  EXPECT_EQ(read_file(path).substr(1, 3), "PNG");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Writes that fail at the file system, not at a check made before: whatever stands in the way
// stays as it was, and nothing is left beside it. (As root a read-only folder takes writes, so
// the cases put something in the way instead.)
TEST(ImageFile, AWriteTheFileSystemRefusesLeavesWhatWasThere) {
  // Each case runs for both formats, and each uses its own TempDir so that leftovers from one case
  // cannot hide those of another.
  for (const char* ext : {".png", ".svg"}) {
    {
      SCOPED_TRACE(std::string("a folder where the chart would go, ") + ext);
      TempDir dir;
      const std::string path = dir.file(std::string("chart") + ext);
      // A directory stands at the target path, so the chart cannot take its place.
      std::filesystem::create_directory(path);
      { std::ofstream(path + "/earlier.png") << "an earlier chart"; }
      try {
        plotDB::all_plot(small_chart(2, 2, 20, path));
        ADD_FAILURE() << "no error";
      } catch (const ChartError& e) {
        // The error message must name the target path.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      }
      EXPECT_TRUE(std::filesystem::is_directory(path));
      EXPECT_EQ(read_file(path + "/earlier.png"), "an earlier chart");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
      // The folder still holds only the earlier file, so no temporary file was left inside it
      // either.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path), {}), 1);
    }
    {
      SCOPED_TRACE(std::string("a file where its folder would be, ") + ext);
      TempDir dir;
      // A plain file has the name the chart's parent folder would need, so creating the chart
      // inside it fails.
      const std::string folder = dir.file("charts");
      { std::ofstream(folder) << "an earlier chart"; }
      const std::string path = folder + "/chart" + ext;
      EXPECT_THROW(plotDB::all_plot(small_chart(2, 2, 20, path)), ChartError);
      EXPECT_EQ(read_file(folder), "an earlier chart");
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
  }
}

// ".jpg" is not an accepted extension, and a missing parent folder is not created; neither case
// may leave anything in dir.
TEST(ImageFile, UnknownExtensionOrMissingFolderFails) {
  TempDir dir;
  EXPECT_THROW(plotDB::all_plot(small_chart(2, 2, 20, dir.file("chart.jpg"))), ChartError);
  EXPECT_THROW(plotDB::all_plot(small_chart(2, 2, 20, dir.file("no/such/folder/chart.png"))),
               ChartError);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Each chart is first drawn alone to capture reference bytes. Three rounds then draw both at once
// on two threads, and each file must equal its reference byte for byte.
TEST(ImageFile, TwoChartsDrawnAtOnceGiveTheBytesOfOneAfterTheOther) {
  TempDir dir;
  auto bars = small_chart(5, 4, 40, dir.file("bars.png"));
  // With a non-default style on one chart, any style carried across from the other drawing would
  // show in the bytes.
  bars.style = "dark_background";
  plotDB::LollParams loll;
  loll.plot_data_dict = {{"HMDB0000001", 0.5}, {"HMDB0000002", 40}, {"HMDB0000003", 700}};
  loll.title = "Predicted Propertie";
  loll.xlabel = "g/L";
  loll.legend_label = "Water Solubility";
  loll.dpi = 20;
  loll.save = true;
  loll.where_to_save = dir.file("loll.png");

  plotDB::all_plot(bars);
  plotDB::lollplot(loll);
  const std::string bars_alone = read_file(bars.where_to_save);
  const std::string loll_alone = read_file(loll.where_to_save);

  for (int round = 0; round < 3; ++round) {
    // Both lambdas capture bars and loll by reference; the threads only read them, and both are
    // joined before the files are read.
    std::thread a([&] { plotDB::all_plot(bars); });
    std::thread b([&] { plotDB::lollplot(loll); });
    a.join();
    b.join();
    EXPECT_EQ(read_file(bars.where_to_save), bars_alone);
    EXPECT_EQ(read_file(loll.where_to_save), loll_alone);
  }
}

}  // namespace
}  // namespace metaweave::charts
