// The ReSpect peak chart: the figure drawn from a peak table, and draw_peak on the record pages
// of the sample sites.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "charts/figure/placement.h"
#include "charts/peak_chart.h"
#include "clients/core/error.h"
#include "clients/core/page_source.h"
#include "clients/respectDB.h"
#include "tests/charts/chart_test_support.h"
#include "tests/support/sample_sites_test.h"

namespace metaweave::charts {
namespace {

using testing::TempDir;
using testing::texts_over_the_frame;
using testing::tick_labels_of;
using Texts = std::vector<std::string>;

// A peak table as the client gives it: texts in the order m/z, Intensity, Relative intensity.
ResultTable peak_table(const std::vector<Texts>& peaks) {
  ResultTable t;
  for (const char* c : {"m/z", "Intensity", "Relative intensity"}) t.columns.emplace_back(c);
  // Each row is added under the accession "PM000001", and each peak must supply at least three
  // texts, since p[0] to p[2] are read without a check.
  for (const Texts& p : peaks) t.add_row("PM000001", {p[0], p[1], p[2]});
  return t;
}

// Uses the same accession as the table rows, so the axes title becomes "ID: PM000001".
Figure chart_of(const std::vector<Texts>& peaks) {
  plotDB::PeakChartParams p;
  p.peaks = peak_table(peaks);
  p.accession = "PM000001";
  return plotDB::peak_chart(p);
}

// The axes texts in order; for the peak chart these are the labels above the bars.
Texts texts_of(const Axes& ax) {
  Texts out;
  for (const Text& t : ax.texts) out.push_back(t.text);
  return out;
}

std::vector<double> lengths_of(const Axes& ax) {
  std::vector<double> out;
  for (const Bar& b : ax.bars) out.push_back(b.length);
  return out;
}

std::string failure_of(const std::function<void()>& draw) {
  try {
    draw();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<none>";
}

// A single peak gives a 15×15-inch figure at 600 dpi with one 20-point figure title and one axes
// named after the accession. The axis titles are 18 and 16 points, and there is no legend.
TEST(PeakChart, AFifteenInchSquareWithItsTitles) {
  const Figure fig = chart_of({{"41.5", "120", "12"}});
  EXPECT_EQ(fig.width_in, 15);
  EXPECT_EQ(fig.height_in, 15);
  EXPECT_EQ(fig.dpi, 600);
  ASSERT_EQ(fig.texts.size(), 1u);
  EXPECT_EQ(fig.texts[0].text, "MSn spectra");
  EXPECT_EQ(fig.texts[0].size.points(), 20);
  ASSERT_EQ(fig.axes.size(), 1u);
  const Axes& ax = fig.axes[0];
  EXPECT_EQ(ax.title, "ID: PM000001");
  EXPECT_EQ(ax.x.title, "m/z");
  EXPECT_EQ(ax.x.title_size.points(), 18);
  EXPECT_EQ(ax.y.title, "Relative intensity");
  EXPECT_EQ(ax.y.title_size.points(), 16);
  EXPECT_TRUE(ax.legend.empty());
}

TEST(PeakChart, EachPeakIsAThinBlueBarInAscendingMzOrderWithItsIntensityAbove) {
  // The rows come out of order and are sorted by m/z into 41.5, 43.2 and 57.1. Bar lengths and
  // labels come from the relative intensity (12, 100, 90), not from the Intensity column (120, 1,
  // 900).
  const Figure fig = chart_of({{"57.1", "900", "90"}, {"41.5", "120", "12"}, {"43.2", "1", "100"}});
  const Axes& ax = fig.axes[0];
  ASSERT_EQ(ax.bars.size(), 3u);
  EXPECT_EQ(lengths_of(ax), (std::vector<double>{12, 100, 90}));
  // A category axis: evenly spaced, labelled with the m/z values, written upwards.
  EXPECT_EQ(tick_labels_of(ax.x), (Texts{"41.5", "43.2", "57.1"}));
  EXPECT_EQ(ax.x.tick_label_rotation, 90);
  for (std::size_t i = 0; i < ax.bars.size(); ++i) {
    SCOPED_TRACE(i);
    const Bar& b = ax.bars[i];
    // Bars stand at the category positions 0, 1 and 2, and each tick sits at its bar.
    EXPECT_EQ(b.pos, static_cast<double>(i));
    EXPECT_EQ(ax.x.ticks[i].pos, b.pos);
    // The width is a thousandth of the step between categories.
    EXPECT_DOUBLE_EQ(b.width, 0.001);
    EXPECT_EQ(b.color.rgb(), QColor(Qt::blue).rgb());
    EXPECT_NEAR(b.color.alphaF(), 0.6, 0.01);
    ASSERT_TRUE(b.edge);
    EXPECT_EQ(*b.edge, b.color);

    const Text& t = ax.texts[i];
    EXPECT_EQ(t.coords, Coords::data);
    // Each label sits 0.01 left of its bar and 1 unit above its top, in data coordinates, slanted
    // at 40 degrees.
    EXPECT_DOUBLE_EQ(t.x, b.pos - 0.01);
    EXPECT_DOUBLE_EQ(t.y, b.length + 1);
    EXPECT_EQ(t.rotation, 40);
    EXPECT_EQ(t.color, QColor(Qt::blue));
  }
  EXPECT_EQ(texts_of(ax), (Texts{"12", "100", "90"}));
  // The x range reaches half a step beyond the first and last positions: -0.5 to 2.5 for three
  // bars.
  EXPECT_EQ(ax.x.range.lo, -0.5);
  EXPECT_EQ(ax.x.range.hi, 2.5);
}

TEST(PeakChart, TheIntensityAxisEndsAboveTheTallestPeakAndHoldsItsLabel) {
  // The usual top, raised only where the tallest peak's slanted label would cross the frame
  // (20 units above 999 are fewer points than the label is tall).
  struct Case {
    // top is the expected range.hi; raised allows the top above it by less than 2%.
    const char* tallest;
    double top;
    bool raised;
  };
  // A tallest value of 100 or 100.0 gives a top of 110 and 1000 gives 1100, while 999 and 12.5 get
  // 20 units added, and 999 is raised further for its label.
  const Case cases[] = {{"100", 110, false},
                        {"100.0", 110, false},
                        {"1000", 1100, false},
                        {"999", 1019, true},
                        {"12.5", 32.5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tallest);
    // The second peak is the tallest by its relative-intensity text.
    const Figure fig = chart_of({{"41.5", "1", "3"}, {"57.1", "2", c.tallest}});
    const Axes& ax = fig.axes[0];
    EXPECT_EQ(ax.y.range.lo, 0);
    if (c.raised) {
      EXPECT_GT(ax.y.range.hi, c.top);
      EXPECT_LT(ax.y.range.hi, c.top * 1.02);
    } else {
      EXPECT_DOUBLE_EQ(ax.y.range.hi, c.top);
    }
    // No text may reach outside the frame.
    EXPECT_EQ(texts_over_the_frame(fig, ax), Texts{});
  }
}

TEST(PeakChart, ManyPeaksKeepTheLastLabelInsideTheFrame) {
  // Sixty peaks leave half a step of a few points right of the last one: too little for
  // its slanted label, so the m/z axis reaches further.
  std::vector<Texts> peaks;
  // The m/z labels run from 100.5 to 159.5, and all share the relative intensity 77.25.
  for (int i = 0; i < 60; ++i) peaks.push_back({std::to_string(100 + i) + ".5", "1", "77.25"});
  const Figure fig = chart_of(peaks);
  EXPECT_EQ(texts_over_the_frame(fig, fig.axes[0]), Texts{});
  // The range would otherwise end at 59.5, half a step after the last position, 59.
  EXPECT_GT(fig.axes[0].x.range.hi, 59.5);
  EXPECT_EQ(fig.axes[0].x.range.lo, -0.5);
}

TEST(PeakChart, NumbersPrintWholeOnlyWhenTheWholeColumnIsWrittenSo) {
  struct Case {
    const char* name;
    Texts relative;  // in ascending m/z order
    Texts printed;
  };
  // One decimal text makes every value print with a decimal part. Whole texts print as plain
  // integers without sign or leading zeros, and exponent forms count as decimals, with 0.00001
  // printed as 1e-05.
  const Case cases[] = {
      {"whole numbers", {"56", "100", "7"}, {"56", "100", "7"}},
      {"one decimal point makes every value a decimal",
       {"56", "12.5", "100"},
       {"56.0", "12.5", "100.0"}},
      {"written whole, printed plainly", {"+7", "007", "-0"}, {"7", "7", "0"}},
      {"exponents are decimals", {"1e3", "0.00001", "1.5E2"}, {"1000.0", "1e-05", "150.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Texts> peaks;
    // The m/z texts 100, 101 and so on ascend, so the relative values keep the order given.
    for (std::size_t i = 0; i < c.relative.size(); ++i)
      peaks.push_back({std::to_string(100 + i), "1", c.relative[i]});
    EXPECT_EQ(texts_of(chart_of(peaks).axes[0]), c.printed);
  }
  // The m/z labels follow the same rule.
  EXPECT_EQ(tick_labels_of(chart_of({{"85", "1", "2"}, {"127.0390", "1", "2"}}).axes[0].x),
            (Texts{"85.0", "127.039"}));
}

TEST(PeakChart, APeakTableThatCannotBeDrawnFailsNamingTheAccession) {
  ResultTable no_columns;
  ResultTable other_header = peak_table({{"41.5", "1", "2"}});
  // Renaming the third column leaves no "Relative intensity" column.
  other_header.columns[2] = std::string("rel.int.");
  const std::pair<ResultTable, const char*> cases[] = {
      {no_columns, "no peak list"},
      {peak_table({}), "holds no peaks"},
      {other_header, "no column \"Relative intensity\""},
      {peak_table({{"41.5", "1", "n.d."}}), "\"n.d.\""},
      {peak_table({{"m/z", "1", "2"}}), "\"m/z\""},
  };
  // Each case must raise LayoutError with a message holding both the accession and the reason: no
  // columns, no rows, a wrong third header, a relative value that is not a number, and an m/z that
  // is not a number.
  for (const auto& [table, reason] : cases) {
    SCOPED_TRACE(reason);
    plotDB::PeakChartParams p;
    p.peaks = table;
    p.accession = "PM000001";
    try {
      plotDB::peak_chart(p);
      ADD_FAILURE() << "no failure";
    } catch (const LayoutError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("PM000001"), std::string::npos) << what;
      EXPECT_NE(what.find(reason), std::string::npos) << what;
    }
  }
}

// The tests read the requests made to the sample sites through sites, taken from SampleSitesTest.
// saved_in builds options that save into a folder at 20 dpi, and files_in lists everything under a
// folder, recursively, as sorted relative paths.
class DrawPeak : public metaweave::testing::SampleSitesTest {
 protected:
  static respectDB::DrawPeakOptions saved_in(const std::filesystem::path& folder) {
    respectDB::DrawPeakOptions options;
    options.save_in_folder = folder;
    options.dpi = 20;
    return options;
  }
  static std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      out.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(DrawPeak, ReadsTheRecordPageOnceAndDrawsItsPeaks) {
  struct Case {
    const char* accession;
    Texts mz;
    Texts printed;
    double top;
  };
  // Each case must make exactly one request, for its record page, and yield its m/z labels, its
  // printed relative values and a top of at least the given value.
  const Case cases[] = {
      {"PM013507",
       {"91.0542", "119.0491", "147.0441", "153.0182", "171.0288", "273.0757"},
       {"20", "95", "210", "420", "56", "999"},
       1019},
      {"PS058407",
       {"85.0284", "93.0335", "127.039", "191.0561"},
       {"56.0", "12.5", "45.5", "100.0"},
       110},
      {"PT200001",
       {"85.0284", "127.039", "145.0495", "163.0601"},
       {"85", "132", "284", "1000"},
       1100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accession);
    // Clearing first leaves requests() holding only this draw's request.
    sites.clear_requests();
    const Figure fig = respectDB::draw_peak(c.accession);
    EXPECT_EQ(sites.requests(), Texts{"/respect/menta.cgi/respect/datail/datail?accession=" +
                                      std::string(c.accession)});
    const Axes& ax = fig.axes[0];
    EXPECT_EQ(ax.title, "ID: " + std::string(c.accession));
    EXPECT_EQ(tick_labels_of(ax.x), c.mz);
    EXPECT_EQ(texts_of(ax), c.printed);
    // The check is at least rather than equal because the top may be raised for a label, as with
    // PM013507's 999 above 1019.
    EXPECT_GE(ax.y.range.hi, c.top);
    EXPECT_EQ(texts_over_the_frame(fig, ax), Texts{});
    EXPECT_EQ(fig.width_in, 15);
  }
}

TEST_F(DrawPeak, SavesAccessionDotPngInTheFolderReplacingAnOlderChart) {
  TempDir dir;
  // An older file under the accession's name must be replaced, leaving PM013507.png alone. At 15
  // inches and 20 dpi it is 300 pixels a side, and peak_chart_path gives the folder joined with
  // the accession plus ".png".
  std::ofstream(dir.path() / "PM013507.png") << "an older chart";
  respectDB::draw_peak("PM013507", saved_in(dir.path()));
  EXPECT_EQ(files_in(dir.path()), Texts{"PM013507.png"});
  QImage image(QString::fromStdString((dir.path() / "PM013507.png").string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 15 * 20);
  EXPECT_EQ(image.height(), 15 * 20);
  EXPECT_EQ(respectDB::peak_chart_path(dir.path(), "PM013507"), dir.path() / "PM013507.png");
}

TEST_F(DrawPeak, ThePeaksShowAsLinesThoughTheirBarsAreFarThinnerThanAPixel) {
  TempDir dir;
  respectDB::DrawPeakOptions options = saved_in(dir.path());
  // data_map gives positions in points, so at 72 dpi they index pixels directly.
  options.dpi = 72;  // a point is a pixel
  const Figure fig = respectDB::draw_peak("PS058407", options);
  QImage image(QString::fromStdString((dir.path() / "PS058407.png").string()));
  ASSERT_FALSE(image.isNull());
  const Axes& ax = fig.axes[0];
  const DataMap map = data_map(fig, ax);
  const auto bluish = [&](double x_pt, double y_pt) {
    const QColor c = image.pixelColor(static_cast<int>(x_pt), static_cast<int>(y_pt));
    // A pixel counts as bluish when its blue exceeds both red and green by more than 60, which
    // still holds for the 60%-opaque blue bars.
    return c.blue() - std::max(c.red(), c.green()) > 60;
  };
  for (const Bar& b : ax.bars) {
    SCOPED_TRACE(b.pos);
    EXPECT_TRUE(bluish(map.to_x(b.pos), map.to_y(b.length / 2)));
    // Half way to the next bar lies the plot's background.
    EXPECT_FALSE(bluish(map.to_x(b.pos + 0.5), map.to_y(b.length / 2)));
  }
}

TEST_F(DrawPeak, AnAccessionThatIsNoReSpectAccessionIsRefusedBeforeAnyRequest) {
  TempDir dir;
  const auto out = dir.path() / "out";
  std::filesystem::create_directories(out);
  // Parent references, absolute paths, the empty text, lower case, an extension and a space must
  // each be refused with an ArgumentError quoting the input in double quotes, by draw_peak and
  // peak_chart_path alike.
  for (const char* bad : {"../PM013507", "PM013507/../../evil", "/tmp/PM013507", "..", "",
                          "pm013507", "PM013507.png", "PM 013507"}) {
    SCOPED_TRACE(bad);
    try {
      respectDB::draw_peak(bad, saved_in(out));
      ADD_FAILURE() << "no failure";
    } catch (const ArgumentError& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + std::string(bad) + "\""), std::string::npos)
          << e.what();
    }
    EXPECT_THROW(respectDB::peak_chart_path(out, bad), ArgumentError);
  }
  // The refusals come before any request or write: no request is made, and only the out folder
  // created above remains.
  EXPECT_TRUE(sites.requests().empty());
  EXPECT_EQ(files_in(dir.path()), Texts{"out"});
}

TEST_F(DrawPeak, APageWithoutADrawablePeakListFailsThatAccessionAlone) {
  struct Case {
    const char* accession;
    const char* reason;
    bool unreadable;  // FetchError, else LayoutError
  };
  // A page that reads but holds no drawable peak list must give LayoutError, and a page without
  // tables must give FetchError. Either message names the accession and the reason.
  const Case cases[] = {
      {"PR010001", "no peak list", false},  // the list has no "rel.int." marker
      {"PB000001", "no peak list", false},  // a record the site does not hold
      {"PR010003", "\"n.d.\"", false},      // a value that is no number
      {"PR010002", "no peak list", false},  // the last peak lacks a value: the list is none
      {"PR010004", "\"Sub Tag\"", false},   // a tag table of another layout
      {"PR010005", "no table", true},       // a page without tables
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accession);
    const auto draw = [&] { respectDB::draw_peak(c.accession, saved_in(dir.path())); };
    if (c.unreadable)
      EXPECT_THROW(draw(), FetchError);
    else
      EXPECT_THROW(draw(), LayoutError);
    // draw runs a second time only to capture the message.
    const std::string what = failure_of(draw);
    EXPECT_NE(what.find(c.accession), std::string::npos) << what;
    EXPECT_NE(what.find(c.reason), std::string::npos) << what;
  }
  // No case may leave a file behind.
  EXPECT_TRUE(files_in(dir.path()).empty());
}

TEST_F(DrawPeak, ARunAbsorbsTheAccessionsItCannotDrawAndGoesOn) {
  // Noting records the accession of each page handed to absorbed, and ScopedPageSource installs it
  // for the rest of the test.
  struct Noting : NetworkPageSource {
    void absorbed(UnreadablePage page) override { named.push_back(page.accession); }
    Texts named;
  } source;
  ScopedPageSource scope(source);
  TempDir dir;
  // read_or_absorb must pass each accession that cannot be drawn to absorbed and carry on with the
  // empty Figure. PR010001 and PR010005 are noted, and only the two drawable accessions get files.
  for (const char* accession : {"PR010001", "PM013507", "PR010005", "PS058407"})
    read_or_absorb(
        accession, respectDB::record_url(accession),
        [&] { return respectDB::draw_peak(accession, saved_in(dir.path())); },
        [] { return Figure{}; });
  EXPECT_EQ(source.named, (Texts{"PR010001", "PR010005"}));
  EXPECT_EQ(files_in(dir.path()), (Texts{"PM013507.png", "PS058407.png"}));
}

}  // namespace
}  // namespace metaweave::charts
