// The nice-numbers tick rule and tick labels.
#include <gtest/gtest.h>

#include "charts/figure/ticks.h"

namespace metaweave::charts {
namespace {

// Each case gives a range, a target number of intervals and whether only whole numbers are
// allowed. For example, 0..41 with 9 intervals takes step 5, giving 0 to 40, and no tick is placed
// at 41. A range with no span yields just its single value.
TEST(NiceTicks, PicksOneTwoTwoAndAHalfOrFiveTimesAPowerOfTen) {
  const struct {
    Range range;
    int intervals;
    bool integers;
    std::vector<double> expected;
  } cases[] = {
      {{0, 41}, 9, false, {0, 5, 10, 15, 20, 25, 30, 35, 40}},
      {{0, 1}, 5, false, {0, 0.2, 0.4, 0.6, 0.8, 1.0}},
      {{0, 10}, 4, false, {0, 2.5, 5, 7.5, 10}},
      {{-5, 13}, 9, false, {-4, -2, 0, 2, 4, 6, 8, 10, 12}},
      {{0.5, 3.5}, 9, true, {1, 2, 3}},  // whole numbers only, never 0.5 steps
      {{0, 4}, 9, true, {0, 1, 2, 3, 4}},
      {{0, 0}, 9, false, {0}},  // no span: the one value
  };
  for (const auto& c : cases) {
    const auto got = nice_ticks(c.range, c.intervals, c.integers);
    // The size check comes first so that got[i] is never read out of bounds, and the failing range
    // is printed.
    ASSERT_EQ(got.size(), c.expected.size()) << c.range.lo << ".." << c.range.hi;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-12);
  }
}

// For -0.3..0.7, every tick stays inside the range, and one tick must equal 0.0 exactly rather
// than a residue left by adding up steps.
TEST(NiceTicks, ZeroIsExactlyZeroAndTicksStayInsideTheRange) {
  const auto ticks = nice_ticks({-0.3, 0.7}, 5);
  ASSERT_FALSE(ticks.empty());
  EXPECT_GE(ticks.front(), -0.3);
  EXPECT_LE(ticks.back(), 0.7);
  bool has_zero = false;
  for (double t : ticks) has_zero |= (t == 0.0);
  EXPECT_TRUE(has_zero);
}

// All labels share the decimals that the step needs. A step of 0.5 gives every label one decimal,
// so 0 prints as "0.0", while -0.0 among whole numbers prints as "0" without its sign.
TEST(TickLabels, ShareTheDecimalsThatTheStepNeeds) {
  EXPECT_EQ(tick_labels({0, 0.5, 1.0}), (std::vector<std::string>{"0.0", "0.5", "1.0"}));
  EXPECT_EQ(tick_labels({0, 10, 20}), (std::vector<std::string>{"0", "10", "20"}));
  EXPECT_EQ(tick_labels({-2.5, 0, 2.5}), (std::vector<std::string>{"-2.5", "0.0", "2.5"}));
  EXPECT_EQ(tick_labels({-0.0, 1}), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(short_number(0.045), "0.045");
  EXPECT_EQ(short_number(1500), "1500");
}

// The range is widened by a fraction of its span: 0..10 at 0.05 becomes 0..10.5, keeping its zero
// edge. Passing false widens both ends, so 2..12 gives 1.5..12.5. A zero span gives 0..1.
TEST(PaddedRange, BarsStartAtTheirBaseLine) {
  EXPECT_EQ(padded_range(0, 10, 0.05), (Range{0, 10.5}));
  EXPECT_EQ(padded_range(-10, 0, 0.05), (Range{-10.5, 0}));
  EXPECT_EQ(padded_range(2, 12, 0.05, false), (Range{1.5, 12.5}));
  EXPECT_EQ(padded_range(0, 0, 0.05), (Range{0, 1}));
}

}  // namespace
}  // namespace metaweave::charts
