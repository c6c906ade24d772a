// bibarplot and new_bibarplot.
#include <gtest/gtest.h>

#include "charts/figure/chart_error.h"
#include "charts/plotDB.h"
#include "tests/charts/chart_test_support.h"

namespace plotDB {
namespace {

using metaweave::charts::ChartError;
using metaweave::charts::VAlign;
using metaweave::charts::testing::texts_named;
using metaweave::charts::testing::tick_labels_of;
using metaweave::charts::testing::tick_positions_of;

// Builds parameters for either plot type: bar i sits at x = i + 1 with height heights[i] and the
// ID label "HMDB" followed by 1000000 + i, so the second bar reads "HMDB1000001". Params must
// provide x_num, y_num, IDs_label, x_label, title and dpi, and the three lists always come out the
// same length.
template <typename Params>
Params bars(const std::vector<double>& heights) {
  Params p;
  for (size_t i = 0; i < heights.size(); ++i) {
    p.x_num.push_back(static_cast<double>(i + 1));
    p.y_num.push_back(heights[i]);
    p.IDs_label.push_back("HMDB" + std::to_string(1000000 + i));
  }
  p.x_label = "Metabolites count";
  p.title = "Predicted Propertie (Strongest Acidic)";
  p.dpi = 20;
  return p;
}

// Returns n heights that fall from 10 by 0.2 per bar, so n = 3 gives 10, 9.8 and 9.6. Every height
// stays positive while n is at most 50.
std::vector<double> heights(size_t n) {
  std::vector<double> h;
  for (size_t i = 0; i < n; ++i) h.push_back(10.0 - static_cast<double>(i) * 0.2);
  return h;
}

// The y range is expected to reach 4 past the data at both ends, except that the low end stays at
// 0 when no height is negative. For example, {9, 3, -1} gives -5..13 and {9, 3, 1} gives 0..13,
// while all-zero heights give 0..4. A black horizontal line at y = 0 is expected only when some
// height is negative.
TEST(NewBibarplot, VerticalRangeIsPaddedByFourAndStartsAtZeroWithoutNegatives) {
  const struct {
    std::vector<double> heights;
    double lo, hi;
    bool zero_line;
  } cases[] = {
      {{9, 3, 1}, 0, 13, false},
      {{9, 3, -1}, -5, 13, true},
      {{0, 0}, 0, 4, false},
      {{-2, -6}, -10, 2, true},
  };
  for (const auto& c : cases) {
    const Figure fig = new_bibarplot(bars<NewBibarParams>(c.heights));
    const auto& ax = fig.axes[0];
    EXPECT_DOUBLE_EQ(ax.y.range.lo, c.lo);
    EXPECT_DOUBLE_EQ(ax.y.range.hi, c.hi);
    EXPECT_DOUBLE_EQ(ax.x.range.lo, 0);
    // The x range runs from 0 to one past the bar count, which leaves a margin of one unit on each
    // side of bars placed at 1..n.
    EXPECT_DOUBLE_EQ(ax.x.range.hi, static_cast<double>(c.heights.size()) + 1);
    // ASSERT rather than EXPECT, so that lines[0] is never read when no line was drawn.
    ASSERT_EQ(ax.lines.size(), c.zero_line ? 1u : 0u);
    if (c.zero_line) {
      EXPECT_EQ(ax.lines[0].from.y(), 0);
      EXPECT_EQ(ax.lines[0].to.y(), 0);
      EXPECT_EQ(ax.lines[0].color.name(), "#000000");
    }
  }
}

// Both axes blank their first and last tick labels but show the inner ones. The x ticks must be
// whole numbers because the bars sit at integer positions.
TEST(NewBibarplot, EndTickLabelsAreHiddenAndHorizontalTicksAreWhole) {
  const Figure fig = new_bibarplot(bars<NewBibarParams>({9, 3, -1}));
  for (const auto* axis : {&fig.axes[0].x, &fig.axes[0].y}) {
    const auto labels = tick_labels_of(*axis);
    // At least three labels are needed so that labels[1] is an inner tick and not one of the
    // blanked ends.
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels.front(), "");
    EXPECT_EQ(labels.back(), "");
    EXPECT_NE(labels[1], "");
  }
  for (double t : tick_positions_of(fig.axes[0].x)) EXPECT_EQ(t, std::round(t));
}

// The cases pin the thresholds on bar count. Up to 10 bars, tick text is 14.4 pt; from 11 to 30
// bars it is 12 pt; from 31 bars the ID labels shrink to about 8.33 pt and the ticks to 10 pt. The
// bar width stays 0.4 throughout.
TEST(NewBibarplot, BarsAndLabelSizesFollowTheNumberOfBars) {
  const struct {
    size_t n;
    double id_points, tick_points;
  } cases[] = {{10, 12, 14.4}, {11, 12, 12}, {30, 12, 12}, {31, 8.33, 10}};
  for (const auto& c : cases) {
    const Figure fig = new_bibarplot(bars<NewBibarParams>(heights(c.n)));
    const auto& ax = fig.axes[0];
    // texts.front() is the first bar's ID label.
    EXPECT_NEAR(ax.texts.front().size.points(), c.id_points, 0.01) << c.n;
    EXPECT_NEAR(ax.x.tick_size.points(), c.tick_points, 0.01) << c.n;
    EXPECT_NEAR(ax.y.tick_size.points(), c.tick_points, 0.01) << c.n;
    EXPECT_EQ(ax.bars.front().width, 0.4);
  }
}

// Labels sit 0.08 beyond the bar end. A bar of 2.5 gets its label at 2.58, bottom-aligned above
// the bar; a bar of -1.5 gets it at -1.58, top-aligned below the bar and rotated 90 degrees.
TEST(NewBibarplot, LabelsStandOverPositiveBarsAndHangUnderNegativeOnes) {
  const Figure fig = new_bibarplot(bars<NewBibarParams>({2.5, -1.5}));
  const auto& texts = fig.axes[0].texts;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_DOUBLE_EQ(texts[0].y, 2.58);
  EXPECT_EQ(texts[0].va, VAlign::bottom);
  EXPECT_DOUBLE_EQ(texts[1].y, -1.58);
  EXPECT_EQ(texts[1].va, VAlign::top);
  EXPECT_EQ(texts[1].rotation, 90);
  EXPECT_EQ(texts[1].text, "HMDB1000001");
  EXPECT_EQ(fig.axes[0].title_pad_pt, 10);
  EXPECT_DOUBLE_EQ(fig.axes[0].title_size.points(), 17);
  EXPECT_EQ(fig.axes[0].x.title, "Metabolites count");
  // The y title "pKa" comes from the plot itself, since bars() never sets it.
  EXPECT_EQ(fig.axes[0].y.title, "pKa");
}

// With 40 bars, bibarplot makes 41 explicit ticks: an unlabelled one at 0, then "1" to "40" at 15
// pt. With 41 bars it switches to automatic ticks, so "1" and "2" no longer appear, and the text
// shrinks to about 8.33 pt. In both cases the x range starts at 0.5, unlike new_bibarplot's 0.
TEST(Bibarplot, NumberedTicksUpToFortyBarsAndAutomaticOnesBeyond) {
  for (size_t n : {40u, 41u}) {
    const Figure fig = bibarplot(bars<BibarParams>(heights(n)));
    const auto& x = fig.axes[0].x;
    if (n == 40) {
      ASSERT_EQ(x.ticks.size(), 41u);
      EXPECT_EQ(x.ticks[0].label, "");
      EXPECT_EQ(x.ticks[1].label, "1");
      EXPECT_EQ(x.ticks[40].label, "40");
      EXPECT_DOUBLE_EQ(x.tick_size.points(), 15);
    } else {
      const auto labels = tick_labels_of(x);
      EXPECT_EQ(std::count(labels.begin(), labels.end(), "1"), 0);
      EXPECT_EQ(std::count(labels.begin(), labels.end(), "2"), 0);
      EXPECT_NEAR(x.tick_size.points(), 8.33, 0.01);
    }
    EXPECT_DOUBLE_EQ(x.range.lo, 0.5);
    EXPECT_DOUBLE_EQ(x.range.hi, static_cast<double>(n) + 1);
  }
}

// The left spine crosses at x = 0 and the bottom spine at y = 0, with no top or right spine, no
// grid and a white face.
TEST(Bibarplot, AxesCrossAtZeroWithoutTopAndRightFrameAndWithoutGrid) {
  const Figure fig = bibarplot(bars<BibarParams>({4, -2}));
  const auto& ax = fig.axes[0];
  EXPECT_EQ(ax.frame.left_at_x, 0.0);
  EXPECT_EQ(ax.frame.bottom_at_y, 0.0);
  EXPECT_FALSE(ax.frame.top);
  EXPECT_FALSE(ax.frame.right);
  EXPECT_FALSE(ax.grid);
  EXPECT_EQ(fig.face->name(), "#ffffff");
  EXPECT_DOUBLE_EQ(ax.y.tick_size.points(), 20);
  EXPECT_DOUBLE_EQ(ax.y.title_size.points(), 20);
  EXPECT_DOUBLE_EQ(ax.title_pad_pt, 0.9);
  // The label under the negative bar and the one over the positive bar fit in the range.
  EXPECT_LT(ax.y.range.lo, -2.1);
  EXPECT_GT(ax.y.range.hi, 4.1);
  // The x-axis title is a figure-level text placed at figure fractions (0.48, 0.04), and there
  // must be exactly one such text.
  const auto x_label = texts_named(fig.texts, "Metabolites count");
  ASSERT_EQ(x_label.size(), 1u);
  EXPECT_DOUBLE_EQ(x_label[0]->x, 0.48);
  EXPECT_DOUBLE_EQ(x_label[0]->y, 0.04);
  // Bibarplot places labels 0.1 beyond the bar ends: 4 gives 4.1 and -2 gives -2.1.
  EXPECT_DOUBLE_EQ(ax.texts[0].y, 4.1);
  EXPECT_DOUBLE_EQ(ax.texts[1].y, -2.1);
}

// try/catch is used instead of EXPECT_THROW so that the message text can be compared.
// new_bibarplot must also throw both for empty lists and for an ID list that is one shorter than
// the heights.
TEST(PkaBars, EmptyOrUnevenListsFailClearly) {
  try {
    bibarplot(bars<BibarParams>({}));
    FAIL() << "no error";
  } catch (const ChartError& e) {
    EXPECT_STREQ(e.what(), "no bars to draw");
  }
  EXPECT_THROW(new_bibarplot(bars<NewBibarParams>({})), ChartError);
  auto uneven = bars<NewBibarParams>({1, 2});
  uneven.IDs_label.pop_back();
  EXPECT_THROW(new_bibarplot(uneven), ChartError);
}

TEST(PkaBars, DefaultSizesDiffer) {
  // The extra parentheses keep the comma inside the braces from splitting the macro arguments.
  EXPECT_EQ(BibarParams{}.W_and_H, (Inches{20, 13}));
  EXPECT_EQ(NewBibarParams{}.W_and_H, (Inches{20, 15}));
}

}  // namespace
}  // namespace plotDB
