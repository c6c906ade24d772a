// Named styles, colours and font sizes of the chart facility.
#include <gtest/gtest.h>

#include "charts/figure/chart_error.h"
#include "charts/figure/color.h"
#include "charts/figure/font_size.h"
#include "charts/figure/style.h"

namespace metaweave::charts {
namespace {

// The listing must be non-empty and begin with kPastelStyle, and each listed name must resolve
// through style_named to a Style that carries that same name and a non-empty colour cycle.
TEST(Styles, EveryListedStyleIsKnownAndThePastelOneComesFirst) {
  const auto names = style_names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), kPastelStyle);
  for (const std::string& name : names) {
    const Style& s = style_named(name);
    EXPECT_EQ(s.name, name);
    EXPECT_FALSE(s.cycle.empty()) << name;
  }
}

// style_named must throw ChartError for an unknown name, and the message must contain the
// requested name; if nothing is thrown, FAIL ends the test.
TEST(Styles, UnknownStyleFailsNamingIt) {
  try {
    style_named("seaborn-fancy");
    FAIL() << "no error";
  } catch (const ChartError& e) {
    EXPECT_NE(std::string(e.what()).find("seaborn-fancy"), std::string::npos) << e.what();
  }
}

TEST(Styles, Pastel1IsColorBrewersOrder) {
  ASSERT_EQ(pastel1().size(), 9u);
  EXPECT_EQ(pastel1()[0].name(), "#fbb4ae");
  EXPECT_EQ(pastel1()[1].name(), "#b3cde3");
  EXPECT_EQ(pastel1()[8].name(), "#f2f2f2");
}

// Colour names match regardless of case, so "SkyBlue" and "skyblue" give the same value, and a
// six-digit hex text comes back unchanged from name().
TEST(Colors, ReadsNamesAndHexAsQtDoes) {
  const struct {
    const char* text;
    const char* hex;
  } cases[] = {{"blue", "#0000ff"},  {"skyblue", "#87ceeb"}, {"black", "#000000"},
               {"white", "#ffffff"}, {"#12ab34", "#12ab34"}, {"SkyBlue", "#87ceeb"}};
  for (const auto& c : cases) EXPECT_EQ(parse_color(c.text).name(), c.hex) << c.text;
}

TEST(Colors, UnknownOrPaddedColourFailsNamingIt) {
  // A five-digit hex, an empty text and a name with a leading space must all be refused. The
  // message must quote the input in single quotes, so for the empty text it must contain ''.
  for (const char* bad : {"bluish", "#12345", "", " blue"}) {
    try {
      parse_color(bad);
      ADD_FAILURE() << "no error for '" << bad << "'";
    } catch (const ChartError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("'") + bad + "'"), std::string::npos)
          << e.what();
    }
  }
}

// The named sizes step by a factor of 1.2 around medium: 10 / 1.2 ≈ 8.33, 10 × 1.2 = 12 and 12 ×
// 1.2 = 14.4. A number given to FontSize is taken as points, and an unknown name throws.
TEST(FontSizes, NamedSizesFollowTheCssScaleAroundTenPoints) {
  const struct {
    const char* name;
    double points;
  } cases[] = {{"small", 8.33}, {"medium", 10.0}, {"large", 12.0}, {"x-large", 14.4}};
  for (const auto& c : cases) EXPECT_NEAR(FontSize(c.name).points(), c.points, 0.01) << c.name;
  EXPECT_DOUBLE_EQ(FontSize(14).points(), 14.0);
  EXPECT_THROW(FontSize("huge"), ChartError);
}

}  // namespace
}  // namespace metaweave::charts
