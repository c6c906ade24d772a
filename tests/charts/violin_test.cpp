// The violin chart and its density.
#include <gtest/gtest.h>

#include <cmath>

#include "charts/figure/chart_error.h"
#include "charts/figure/density.h"
#include "charts/plotDB.h"
#include "tests/charts/chart_test_support.h"

namespace metaweave::charts {
namespace {

// For 1..5 the mean is 3 and the squared deviations sum to 10; dividing by n - 1 = 4 gives 2.5. A
// single value, or values with no spread, give a bandwidth of 0.
TEST(Density, ScottBandwidthIsTheSampleDeviationTimesNToTheMinusFifth) {
  // Values 1..5: sample deviation sqrt(2.5).
  EXPECT_NEAR(scott_bandwidth({1, 2, 3, 4, 5}), std::sqrt(2.5) * std::pow(5.0, -0.2), 1e-12);
  EXPECT_EQ(scott_bandwidth({3}), 0);
  EXPECT_EQ(scott_bandwidth({2, 2, 2}), 0);
}

// The quantile interpolates at position (n - 1) * p in the sorted values. For p = 0.25 that is
// position 0.75, three quarters of the way from 1 to 2, which gives 1.75.
TEST(Density, QuartilesInterpolateBetweenSortedValues) {
  const std::vector<double> v{1, 2, 3, 4};
  EXPECT_DOUBLE_EQ(quantile(v, 0.25), 1.75);
  EXPECT_DOUBLE_EQ(quantile(v, 0.5), 2.5);
  EXPECT_DOUBLE_EQ(quantile(v, 0.75), 3.25);
}

// The widest point equals the given half-width of 0.4 and lies within 0.1 of the mode 5. The curve
// runs past the data minimum of 4 and maximum of 6 and tapers to under 0.05 at its first point.
TEST(Density, ViolinIsSymmetricPeaksAtTheModeAndReachesTheGivenWidth) {
  const Violin v = make_violin({4, 5, 5, 5, 6, 5.5, 4.5}, 1.0, 0.4, QColor("red"));
  ASSERT_FALSE(v.values.empty());
  const auto peak = std::max_element(v.half_widths.begin(), v.half_widths.end());
  EXPECT_DOUBLE_EQ(*peak, 0.4);
  EXPECT_NEAR(v.values[static_cast<size_t>(peak - v.half_widths.begin())], 5.0, 0.1);
  EXPECT_LT(v.values.front(), 4.0);  // the density reaches beyond the data
  EXPECT_GT(v.values.back(), 6.0);
  EXPECT_LT(v.half_widths.front(), 0.05);
  EXPECT_DOUBLE_EQ(v.median, 5.0);
}

// Without spread no curve is made at all, yet the median and both quartiles still equal the one
// value.
TEST(Density, NoSpreadGivesAFlatViolinAtTheValue) {
  for (const std::vector<double>& values : {std::vector<double>{7.5}, {7.5, 7.5, 7.5}}) {
    const Violin v = make_violin(values, 0, 0.4, QColor("red"));
    EXPECT_TRUE(v.values.empty());
    EXPECT_DOUBLE_EQ(v.median, 7.5);
    EXPECT_DOUBLE_EQ(v.q1, 7.5);
    EXPECT_DOUBLE_EQ(v.q3, 7.5);
  }
}

// Colors follow pastel1 in column order and the x tick labels are the column names. The second
// column, {-2, -2}, has no spread and gets no curve, but the y range still covers -2 as well as 9.
TEST(ViolinPlot, OneViolinPerColumnInPastel1WithTheColumnNames) {
  plotDB::ViolinParams p;
  p.columns = {{"Strongest Acidic", {1, 2, 3, 4, 9}}, {"Strongest Basic", {-2, -2}}};
  p.title = "Predicted Propertie(pKa)";
  p.dpi = 20;
  const Figure fig = plotDB::violin_plot(p);
  const auto& ax = fig.axes[0];
  ASSERT_EQ(ax.violins.size(), 2u);
  EXPECT_EQ(ax.violins[0].color, pastel1()[0]);
  EXPECT_EQ(ax.violins[1].color, pastel1()[1]);
  EXPECT_TRUE(ax.violins[1].values.empty());  // no spread
  EXPECT_EQ(testing::tick_labels_of(ax.x),
            (std::vector<std::string>{"Strongest Acidic", "Strongest Basic"}));
  EXPECT_EQ(ax.y.title, "pKa");
  EXPECT_EQ(ax.title, "Predicted Propertie(pKa)");
  EXPECT_EQ(fig.style.name, kPastelStyle);
  EXPECT_EQ(fig.width_in, 13);
  EXPECT_EQ(fig.height_in, 8);
  EXPECT_TRUE(ax.y.range.contains(-2) && ax.y.range.contains(9));
}

// violin_plot must throw both with no columns at all and with a column that holds no values.
TEST(ViolinPlot, NothingToDrawFails) {
  plotDB::ViolinParams p;
  p.dpi = 20;
  EXPECT_THROW(plotDB::violin_plot(p), ChartError);
  p.columns = {{"Strongest Acidic", {}}};
  EXPECT_THROW(plotDB::violin_plot(p), ChartError);
}

}  // namespace
}  // namespace metaweave::charts
