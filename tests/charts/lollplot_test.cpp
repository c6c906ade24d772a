// lollplot: dropping, sorting, the six class areas, sizes and dots.
#include <gtest/gtest.h>

#include <filesystem>

#include "charts/plotDB.h"
#include "tests/charts/chart_test_support.h"

namespace plotDB {
namespace {

using metaweave::charts::HAlign;
using metaweave::charts::testing::TempDir;
using metaweave::charts::testing::texts_named;
using metaweave::charts::testing::tick_labels_of;

// Lollipop parameters around the given accession–value pairs, drawn at 20 dpi.
LollParams values(ValuesByAccession data) {
  LollParams p;
  p.plot_data_dict = std::move(data);
  p.title = "Predicted Propertie";
  p.xlabel = "g/L";
  p.legend_label = "Water Solubility";
  p.dpi = 20;
  return p;
}

// Index of the area holding the dot of the value at that height (1-based heights).
int area_of_dot(const Figure& fig, double height) {
  // Stays -1 when no area holds a dot at that height; a second dot at the same height is reported
  // as a failure.
  int found = -1;
  for (size_t a = 0; a < fig.axes.size(); ++a)
    for (const auto& m : fig.axes[a].markers)
      if (m.at.y() == height) {
        EXPECT_EQ(found, -1) << "two dots at height " << height;
        found = static_cast<int>(a) + 1;
      }
  return found;
}

// Values below 0.001 (here 0.0009, 0 and -3) are dropped, and 0.001 itself is kept. The rest, C
// 0.001, F 0.5 and A 5.0, take heights 1 to 3 in ascending order, and only the first area labels
// them.
TEST(Lollplot, DropsTinyValuesAndSortsTheRestAscending) {
  const Figure fig =
      lollplot(values({{"A", 5.0}, {"B", 0.0009}, {"C", 0.001}, {"D", -3}, {"E", 0}, {"F", 0.5}}));
  ASSERT_EQ(fig.axes.size(), 6u);
  EXPECT_EQ(tick_labels_of(fig.axes[0].y), (std::vector<std::string>{"C", "F", "A"}));
  EXPECT_TRUE(fig.axes[0].y.tick_labels_shown);
  for (size_t a = 1; a < 6; ++a) EXPECT_FALSE(fig.axes[a].y.tick_labels_shown);
  // Every area draws every stem, from 0 to the value, at its height.
  for (const auto& ax : fig.axes) {
    // Each of the six areas holds one stem per kept value, three in all.
    ASSERT_EQ(ax.lines.size(), 3u);
    EXPECT_EQ(ax.lines[0].from, QPointF(0, 1));
    EXPECT_EQ(ax.lines[0].to, QPointF(0.001, 1));
    EXPECT_EQ(ax.lines[2].to, QPointF(5.0, 3));
    EXPECT_EQ(ax.lines[2].color.name(), "#87ceeb");
    // The y ticks have zero length, so the names stand without tick marks.
    EXPECT_EQ(ax.y.tick_length_pt, 0);
  }
}

// Values in the gaps between class ranges, such as 0.095 after 0.09 or 1.05 after 1, go to the
// lower class. Values from 0.1, 1.1, 10.1, 33.1 and 100.1 start the next class.
TEST(Lollplot, EachValueGetsItsDotInItsClassAndValuesBetweenClassesInTheLowerOne) {
  const struct {
    double value;
    int area;
  } cases[] = {{0.001, 1}, {0.09, 1}, {0.095, 1},  {0.1, 2},   {1, 2},    {1.05, 2},
               {1.1, 3},   {10, 3},   {10.05, 3},  {10.1, 4},  {33, 4},   {33.05, 4},
               {33.1, 5},  {100, 5},  {100.05, 5}, {100.1, 6}, {1000, 6}, {1200, 6}};
  for (const auto& c : cases) {
    const Figure fig = lollplot(values({{"X", c.value}}));
    EXPECT_EQ(area_of_dot(fig, 1), c.area) << c.value;
  }
}

// 5000 lies beyond the sixth area, whose axis ends at 1500, so the dot is pinned at x = 1500 in
// that area.
TEST(Lollplot, AValueAboveTheLastRangeKeepsItsDotAtTheRangesEnd) {
  const Figure fig = lollplot(values({{"X", 5000}}));
  ASSERT_EQ(area_of_dot(fig, 1), 6);
  EXPECT_EQ(fig.axes[5].markers[0].at.x(), 1500);
}

// Up to 30 values give a 13×16-inch figure despite W_and_H, and from 31 values it is 12×10. Dots
// drop from markersize_ 8 to 3 from 31 values on. Labels are 12 points up to 15 values, 10 points
// from 16 to 40, and 4 points beyond.
TEST(Lollplot, SizeDotsAndLabelsFollowTheNumberOfValues) {
  const struct {
    size_t n;
    Inches size;
    double dot, label_points;
  } cases[] = {{15, {13, 16}, 8, 12}, {16, {13, 16}, 8, 10}, {30, {13, 16}, 8, 10},
               {31, {12, 10}, 3, 10}, {40, {12, 10}, 3, 10}, {41, {12, 10}, 3, 4}};
  for (const auto& c : cases) {
    ValuesByAccession data;
    // Each value is 0.5 + i, always above 0.001, so none is dropped and the dot count equals n.
    for (size_t i = 0; i < c.n; ++i) data.push_back({"M" + std::to_string(i), 0.5 + i});
    auto p = values(data);
    p.markersize_ = 8;
    p.W_and_H = {12, 10};
    const Figure fig = lollplot(p);
    EXPECT_EQ(fig.width_in, c.size.first) << c.n;
    EXPECT_EQ(fig.height_in, c.size.second) << c.n;
    size_t dots = 0;
    for (const auto& ax : fig.axes) {
      dots += ax.markers.size();
      for (const auto& m : ax.markers) EXPECT_EQ(m.size_pt, c.dot) << c.n;
    }
    EXPECT_EQ(dots, c.n);
    EXPECT_NEAR(fig.axes[0].y.tick_size.points(), c.label_points, 0.01) << c.n;
  }
}

// The six areas split one x scale into ranges. Only the first shows a left frame line and only the
// last a right one, and the gap between neighbours is a tenth of an area's width.
TEST(Lollplot, SixAreasReadAsOneBrokenAxis) {
  const Figure fig = lollplot(values({{"X", 2}}));
  // Each span is written as hi minus lo; for example, the last area runs from 100.05 to 1500.
  const double widths[] = {0.13, 1.2 - 0.091, 12 - 1.01, 34.5 - 9.8, 106.5 - 32.8, 1500 - 100.05};
  for (size_t a = 0; a < 6; ++a) {
    const auto& ax = fig.axes[a];
    EXPECT_EQ(ax.frame.left, a == 0) << a;
    EXPECT_EQ(ax.frame.right, a == 5) << a;
    EXPECT_NEAR(ax.x.range.span(), widths[a], 1e-9);
    EXPECT_EQ(ax.x.tick_label_rotation, 90);
    if (a > 0) {
      const auto& prev = fig.axes[a - 1];
      // The gap is this area's left edge minus the right edge of the previous area.
      EXPECT_NEAR(ax.left - (prev.left + prev.width), 0.1 * ax.width, 1e-12);
    }
  }
  EXPECT_EQ(tick_labels_of(fig.axes[0].x), (std::vector<std::string>{"0", "0.045", "0.09"}));
  EXPECT_EQ(tick_labels_of(fig.axes[5].x),
            (std::vector<std::string>{"100.1", "500", "1000", "1500"}));
  ASSERT_EQ(fig.axes[5].legend.size(), 1u);
  EXPECT_EQ(fig.axes[5].legend[0].label, "Water Solubility");
  // Class names are figure texts in figure fractions; "Very slightly Soluble" is left-aligned at
  // (0.26, 0.038), while "Freely Soluble" is centred.
  const auto cls = texts_named(fig.texts, "Very slightly Soluble");
  ASSERT_EQ(cls.size(), 1u);
  EXPECT_DOUBLE_EQ(cls[0]->x, 0.26);
  EXPECT_DOUBLE_EQ(cls[0]->y, 0.038);
  EXPECT_EQ(cls[0]->ha, HAlign::left);
  EXPECT_EQ(texts_named(fig.texts, "Freely Soluble")[0]->ha, HAlign::center);
  // The x label "g/L" is also a figure text, placed at the fraction 0.015.
  EXPECT_DOUBLE_EQ(texts_named(fig.texts, "g/L")[0]->y, 0.015);
}

// Both values fall below 0.001, so nothing is left. The figure still has six empty areas with
// their class names, and save still writes the file.
TEST(Lollplot, NothingLeftAfterDroppingStillWritesTheSixEmptyAreas) {
  TempDir dir;
  auto p = values({{"A", 0.0009}, {"B", 0}});
  p.save = true;
  p.where_to_save = dir.file("empty.png");
  const Figure fig = lollplot(p);
  ASSERT_EQ(fig.axes.size(), 6u);
  for (const auto& ax : fig.axes) EXPECT_TRUE(ax.markers.empty() && ax.lines.empty());
  EXPECT_EQ(texts_named(fig.texts, "Partially insoluble").size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(p.where_to_save));
}

}  // namespace
}  // namespace plotDB
