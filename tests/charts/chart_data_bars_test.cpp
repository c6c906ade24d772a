// The counts of the chart data go to all_plot as they are: one bar per category, in list order.
#include <gtest/gtest.h>

#include <type_traits>

#include "charts/get_data_plot.h"
#include "charts/plotDB.h"
#include "tests/charts/chart_test_support.h"

namespace plotDB {
namespace {

namespace gdp = metaweave::get_data_plot;
using metaweave::charts::testing::texts_named;
using metaweave::charts::testing::tick_labels_of;

static_assert(std::is_same_v<gdp::CategoryCounts, CategoryCounts>,
              "the counters' counts are what all_plot draws");

TEST(ChartDataBars, EveryCategoryIsABarInListOrderZerosIncluded) {
  AllPlotParams p;
  p.plot_data_dict = gdp::Cellloc_T3DB({"Cytoplasm Extracellular", "Extracellular", "NaN"});
  p.title = "Biological Properties";
  p.x_name = p.y_label = "Cellular Locations";
  p.x_label = "Count";
  p.kind = "barh";
  p.scales = "on_x";
  p.dpi = 50;
  const Figure fig = all_plot(p);
  ASSERT_EQ(fig.axes.size(), 1u);
  const auto& ax = fig.axes[0];
  ASSERT_EQ(ax.bars.size(), 10u);
  EXPECT_EQ(tick_labels_of(ax.y),
            (std::vector<std::string>{"Myelin sheath", "Cytoplasm", "Mitochondria", "Nucleus",
                                      "Lysosome", "ER", "Peroxisome", "Golgi apparatus",
                                      "Extracellular", "Membrane"}));
  // Shares of the three counts, written beside the two bars that are not zero.
  EXPECT_EQ(texts_named(ax.texts, "33.333%").size(), 1u);
  EXPECT_EQ(texts_named(ax.texts, "66.667%").size(), 1u);
}

}  // namespace
}  // namespace plotDB
