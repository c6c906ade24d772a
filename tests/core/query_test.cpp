/*
 * Tests the builders of request text. encode_query joins name/value pairs with '&' in the order
 * given, writes a space as '+' and percent-encodes reserved bytes in names and values alike.
 * query_value_text writes numbers, join_lines joins values with newlines, and the hand-appended
 * pieces each return text that begins with '&' and already has its value escaped.
 * encode_path_segment keeps accession-like text as it is and escapes the rest.
 */
#include "clients/core/query.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace metaweave {
namespace {

TEST(EncodeQuery, WritesPairsInOrderByteForByte) {
  struct Case {
    QueryFields fields;
    const char* encoded;
  };
  const Case cases[] = {
      {{{"utf8", "\xE2\x9C\x93"}, {"query", "2-Hydroxybutyrate"}, {"searcher", "metabolites"}},
       "utf8=%E2%9C%93&query=2-Hydroxybutyrate&searcher=metabolites"},
      {{{"query_masses", join_lines({300LL, 400LL})}}, "query_masses=300%0A400"},
      {{{"query", "D glucose"}}, "query=D+glucose"},
      {{{"query_from", 100.0}, {"query_to", 100.5}, {"page", 2LL}},
       "query_from=100.0&query_to=100.5&page=2"},
      {{{"a~b", "x_y.z-w"}, {"k", "a&b=c/d+e%"}}, "a~b=x_y.z-w&k=a%26b%3Dc%2Fd%2Be%25"},
      {{{"filter", "true"}, {"filters[status][quantified]", "1"}},
       "filter=true&filters%5Bstatus%5D%5Bquantified%5D=1"},
      {{}, ""},
  };
  // Comparisons are exact, so pair order counts. A value such as "a&b=c/d+e%" becomes
  // a%26b%3Dc%2Fd%2Be%25 and cannot start a pair of its own. Brackets in a name become %5B and
  // %5D, and an empty field list gives an empty string.
  for (const auto& c : cases) EXPECT_EQ(encode_query(c.fields), c.encoded);
}

TEST(EncodeQuery, NumbersAsFractionsAreTheShortestDecimalThatReadsBack) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {100.0, "100.0"},
      {146.05, "146.05"},
      {0.1, "0.1"},
      {0.05, "0.05"},
      {-0.5, "-0.5"},
      {1e-7, "0.0000001"},
      {1.5e-10, "0.00000000015"},
      {1e22, "10000000000000000000000.0"},
      {180.063388116, "180.063388116"},
  };
  for (const Case& c : cases) {
    // Each text is checked both as written and by reading it back with stod. 0.1 must print as
    // "0.1", not as a longer expansion, and 1e22 is written out in full without an exponent.
    const std::string text = query_value_text(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(std::stod(text), c.value) << text;
  }
  // The longest form there is, the smallest subnormal, still reads back.
  const double tiny = std::numeric_limits<double>::denorm_min();
  // The smallest subnormal written without an exponent is the longest possible output, yet strtod
  // still reads it back to the same double.
  EXPECT_EQ(std::strtod(query_value_text(tiny).c_str(), nullptr), tiny);
  // An integer prints with no fraction, while a double that holds a whole number keeps its ".0",
  // as 100.0 above.
  EXPECT_EQ(query_value_text(100LL), "100");
  // Text goes in unchanged and numbers are formatted by the same rule as query_value_text: 180.0
  // becomes "180.0".
  EXPECT_EQ(join_lines({"179.05", 180.0}), "179.05\n180.0");
}

TEST(HandAppendedPieces, AreWrittenExactlyAsTheSitesExpect) {
  EXPECT_EQ(page_piece(3), "&page=3");
  EXPECT_EQ(status_filter_piece("quantified"), "&filters[status][quantified]=1");
  // Here '-' is escaped as %2D, whereas encode_query leaves it as it stands.
  EXPECT_EQ(adduct_type_piece("M+H-H2O"), "&adduct_type=M%2BH%2DH2O");
  EXPECT_EQ(adduct_type_piece("M+2H"), "&adduct_type=M%2B2H");
  // Peak lines are joined with CRLF, encoded %0D%0A, and a space becomes %20 rather than '+'.
  EXPECT_EQ(peaks_piece({"41.5 0.2", "57.1 0.5"}), "&peaks=41.5%200.2%0D%0A57.1%200.5");
}

TEST(HandAppendedPieces, TypedCharactersStayInsideTheirValue) {
  struct Case {
    const char* adduct;
    const char* piece;
  };
  const Case adducts[] = {
      {"M+K-2H", "&adduct_type=M%2BK%2D2H"},
      {"M+H&x=1", "&adduct_type=M%2BH%26x%3D1"},
      {"M#H", "&adduct_type=M%23H"},
      {"M%2BH", "&adduct_type=M%252BH"},
      {"M+H\n", "&adduct_type=M%2BH%0A"},
      {"M H", "&adduct_type=M%20H"},
      {"M+\xC3\xA9", "&adduct_type=M%2B%C3%A9"},
      {"M+H2O~_.", "&adduct_type=M%2BH2O~_."},
  };
  // Every byte outside letters, digits and ~_. is escaped, '%' included, so "M%2BH" is encoded a
  // second time, and a typed '&' or '=' cannot add a parameter.
  for (const auto& c : adducts) EXPECT_EQ(adduct_type_piece(c.adduct), c.piece) << c.adduct;
  EXPECT_EQ(peaks_piece({"41.5 0.2&predicted=1", "57.1\t0.5"}),
            "&peaks=41.5%200.2%26predicted%3D1%0D%0A57.1%090.5");
  // Unlike in adduct_type_piece, '-' stays unescaped inside peaks.
  EXPECT_EQ(peaks_piece({"-1.5e3 2"}), "&peaks=-1.5e3%202");
}

TEST(PathSegments, ValidAccessionsStayAndEverythingElseIsEscaped) {
  struct Case {
    const char* text;
    const char* segment;
  };
  const Case cases[] = {
      {"HMDB0000122", "HMDB0000122"},
      {"T3D0001", "T3D0001"},
      {"PR_010001.v2", "PR_010001.v2"},
      {"../admin", "..%2Fadmin"},
      {"..", "%2E%2E"},
      {"A?x=1#f", "A%3Fx%3D1%23f"},
      {"HMDB 1", "HMDB%201"},
      {"\xE2\x9C\x93", "%E2%9C%93"},
  };
  // ".." alone has both dots escaped. In "../admin" the dots stay and only the slash is escaped,
  // so neither form can step up a path.
  for (const auto& c : cases) EXPECT_EQ(encode_path_segment(c.text), c.segment);
}

}  // namespace
}  // namespace metaweave
