// all_plot: bars, share texts, forced whole-number ticks and the automatic fit.
#include <gtest/gtest.h>

#include <numeric>

#include "charts/figure/chart_error.h"
#include "charts/plotDB.h"
#include "tests/charts/chart_test_support.h"

namespace plotDB {
namespace {

using metaweave::charts::Axes;
using metaweave::charts::Axis;
using metaweave::charts::ChartError;
using metaweave::charts::Figure;
using metaweave::charts::HAlign;
using metaweave::charts::VAlign;
using metaweave::charts::testing::texts_named;
using metaweave::charts::testing::texts_over_the_frame;
using metaweave::charts::testing::tick_labels_of;
using metaweave::charts::testing::tick_positions_of;

// The share is count/total as a percentage rounded to three decimals, with exact halves going to
// the even digit: 1/1600 is 0.0625, giving "0.062", while 3/1600 is 0.1875, giving "0.188". Whole
// shares keep one decimal, as in "50.0%".
TEST(ShareText, RoundsToThreeDecimalsWithHalvesToEven) {
  const struct {
    long long count, total;
    const char* text;
  } cases[] = {
      {1, 3, "33.333%"},   {1, 2, "50.0%"},   {1, 8, "12.5%"},  {1, 1600, "0.062%"},
      {3, 1600, "0.188%"}, {2, 3, "66.667%"}, {1, 1, "100.0%"}, {5, 1600, "0.312%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(share_text(c.count, c.total), c.text) << c.count << "/" << c.total;
}

// Baseline parameters that each test changes as it needs; a dpi of 50 keeps the figures small.
AllPlotParams counts(CategoryCounts data) {
  AllPlotParams p;
  p.plot_data_dict = std::move(data);
  p.title = "Disposition";
  p.x_name = "Route of exposure";
  p.dpi = 50;
  return p;
}

TEST(AllPlot, VerticalBarsCarryTheirShareOnTopAndTheTitlesGoByPosition) {
  // The counts total 4, so 2 gives "50.0%", each 1 gives "25.0%", and the zero bar "Drug" gets no
  // text: three texts.
  auto p = counts({{"Endogenous", 2}, {"Food", 1}, {"Drug", 0}, {"Toxin", 1}});
  p.y_label = "Count";
  const Figure fig = all_plot(p);
  ASSERT_EQ(fig.axes.size(), 1u);
  const auto& ax = fig.axes[0];
  ASSERT_EQ(ax.bars.size(), 4u);
  EXPECT_EQ(ax.bars[0].pos, 0);
  EXPECT_EQ(ax.bars[3].pos, 3);
  EXPECT_EQ(ax.bars[0].color.name(), "#0000ff");
  EXPECT_EQ(tick_labels_of(ax.x),
            (std::vector<std::string>{"Endogenous", "Food", "Drug", "Toxin"}));
  EXPECT_EQ(ax.x.title, "Route of exposure");
  EXPECT_EQ(ax.y.title, "Count");
  EXPECT_EQ(ax.title, "Disposition");
  EXPECT_DOUBLE_EQ(ax.title_size.points(), 14);

  // Shares of the total of all counts, only for non-zero bars.
  ASSERT_EQ(ax.texts.size(), 3u);
  const auto half = texts_named(ax.texts, "50.0%");
  ASSERT_EQ(half.size(), 1u);
  // A vertical bar's share sits at (bar position, count), centred and bottom-aligned, so it stands
  // on top of the bar.
  EXPECT_EQ(half[0]->x, 0);
  EXPECT_EQ(half[0]->y, 2);
  EXPECT_EQ(half[0]->ha, HAlign::center);
  EXPECT_EQ(half[0]->va, VAlign::bottom);
  EXPECT_DOUBLE_EQ(half[0]->size.points(), 12);
  EXPECT_EQ(texts_named(ax.texts, "25.0%").size(), 2u);
}

TEST(AllPlot, HorizontalBarsPutTheShareAtTheFarEndAndCountsOnX) {
  auto p = counts({{"Cytoplasm", 3}, {"Membrane", 1}});
  p.kind = "barh";
  p.y_label = "Cellular Locations";
  p.x_label = "Count";
  p.scales = "on_x";
  const Figure fig = all_plot(p);
  const auto& ax = fig.axes[0];
  EXPECT_TRUE(ax.bars_horizontal);
  EXPECT_EQ(tick_labels_of(ax.y), (std::vector<std::string>{"Cytoplasm", "Membrane"}));
  EXPECT_EQ(ax.x.title, "Count");
  const auto t = texts_named(ax.texts, "75.0%");
  ASSERT_EQ(t.size(), 1u);
  // A horizontal bar's share sits at (count, bar position), left-aligned, just past the bar's end.
  EXPECT_EQ(t[0]->x, 3);
  EXPECT_EQ(t[0]->y, 0);
  EXPECT_EQ(t[0]->ha, HAlign::left);
  EXPECT_EQ(t[0]->va, VAlign::center);
  // Whole-number ticks on the count axis, within the fitted range 0 .. 3.15.
  EXPECT_EQ(tick_positions_of(ax.x), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(ax.x.range.lo, 0);
}

TEST(AllPlot, WholeNumberTicksAreForcedOnlyBelowALargestCountOfForty) {
  for (int largest : {39, 40}) {
    auto p = counts({{"a", 1}, {"b", largest}});
    p.scales = "on_y";
    const Figure fig = all_plot(p);
    const auto& y = fig.axes[0].y;
    const auto ticks = tick_positions_of(y);
    // At 39 the range is 0 .. 40.95, so the forced ticks 0 .. 41 lose 41 and 41 ticks remain. At
    // 40 no ticks are forced, and the automatic ticks are fewer and spaced wider than 1.
    if (largest == 39) {
      // 0 .. 41 asked for, cut to the fitted range 0 .. 40.95.
      ASSERT_EQ(ticks.size(), 41u);
      EXPECT_EQ(ticks.front(), 0);
      EXPECT_EQ(ticks.back(), 40);
      EXPECT_EQ(y.ticks[7].label, "7");
    } else {
      EXPECT_LT(ticks.size(), 12u);
      EXPECT_EQ(ticks.front(), 0);
      EXPECT_GT(ticks[1] - ticks[0], 1.0);
    }
    EXPECT_EQ(y.range.lo, 0);
    // The count axis always reaches 5% past the largest count, forced ticks or not.
    EXPECT_NEAR(y.range.hi, largest * 1.05, 1e-9);
  }
}

TEST(AllPlot, AllZeroCountsDrawEmptyBarsAndNoShares) {
  // The total is zero, so no share is computed, yet the axis still gets a positive upper bound.
  const Figure fig = all_plot(counts({{"a", 0}, {"b", 0}, {"c", 0}}));
  const auto& ax = fig.axes[0];
  EXPECT_EQ(ax.bars.size(), 3u);
  EXPECT_TRUE(ax.texts.empty());
  EXPECT_EQ(ax.y.range.lo, 0);
  EXPECT_GT(ax.y.range.hi, 0);
}

TEST(AllPlot, SharesAddUpToAboutOneHundred) {
  CategoryCounts data;
  // 31 categories with counts from 1 to 13; each share is off by at most 0.0005 from rounding,
  // which bounds how far the sum may stray from 100.
  for (int i = 0; i < 31; ++i) data.push_back({"c" + std::to_string(i), 1 + (i * 7) % 13});
  const Figure fig = all_plot(counts(data));
  double sum = 0;
  for (const auto& t : fig.axes[0].texts) sum += std::stod(t.text);
  EXPECT_NEAR(sum, 100.0, 31 * 0.0005);
}

TEST(AllPlot, LegendRotationAndTheTextsStayInsideTheImage) {
  auto p = counts({{"Cerebrospinal Fluid (CSF)", 4}, {"Urine", 9}});
  p.legend = true;
  p.rot = 45;
  p.W_and_H = {13, 13};
  const Figure fig = all_plot(p);
  const auto& ax = fig.axes[0];
  // The legend holds the single bar series, named "Count".
  ASSERT_EQ(ax.legend.size(), 1u);
  EXPECT_EQ(ax.legend[0].label, "Count");
  EXPECT_EQ(ax.x.tick_label_rotation, 45);
  // The slanted long name needs more than the default bottom margin; the area makes room.
  EXPECT_GT(ax.bottom, 0.11);
  EXPECT_LE(ax.bottom + ax.height, 1.0);
}

TEST(AllPlot, ShareTextsEndInsideThePlotFrame) {
  // A long share at the end of the longest bar: the count axis reaches far enough to hold it,
  // and no further than a share that already fits needs.
  struct Case {
    const char* kind;
    CategoryCounts data;
    bool raised;
  };
  const Case cases[] = {
      {"barh", {{"Cytoplasm", 6}, {"Membrane", 1}}, true},
      {"bar", {{"Blood", 6}, {"Urine", 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto p = counts(c.data);
    p.kind = c.kind;
    // A large text font makes the share text long enough that, at the end of a horizontal bar, it
    // would leave the frame unless the count axis is lengthened.
    p.fontsize_text = 20;
    const Figure fig = all_plot(p);
    const Axes& ax = fig.axes[0];
    // The count axis is x for horizontal bars and y for vertical ones.
    const Axis& count_axis = ax.bars_horizontal ? ax.x : ax.y;
    EXPECT_EQ(texts_over_the_frame(fig, ax), std::vector<std::string>{});
    if (c.raised)
      EXPECT_GT(count_axis.range.hi, 6 * 1.05);
    else
      EXPECT_DOUBLE_EQ(count_axis.range.hi, 6 * 1.05);
  }
}

// Each of an unknown kind, style or colour name is rejected with a ChartError when drawing.
TEST(AllPlot, UnknownKindStyleOrColourFails) {
  auto bad_kind = counts({{"a", 1}});
  bad_kind.kind = "pie";
  EXPECT_THROW(all_plot(bad_kind), ChartError);
  auto bad_style = counts({{"a", 1}});
  bad_style.style = "nope";
  EXPECT_THROW(all_plot(bad_style), ChartError);
  auto bad_color = counts({{"a", 1}});
  bad_color.color = "blurple";
  EXPECT_THROW(all_plot(bad_color), ChartError);
}

}  // namespace
}  // namespace plotDB
