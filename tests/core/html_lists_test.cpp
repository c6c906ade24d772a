// The lists of a page's labelled rows, item by item.

#include "clients/core/html_lists.h"

#include <gtest/gtest.h>

namespace metaweave {
namespace {

using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;

HttpResponse page(std::string body, std::string content_type = "text/html; charset=utf-8") {
  HttpResponse answer;
  answer.status = 200;
  answer.body = std::move(body);
  answer.content_type = std::move(content_type);
  return answer;
}

TEST(LabelledLists, EachItemWholeAsThePageListsIt) {
  const struct {
    const char* what;
    std::string html;
    Lists lists;
  } cases[] = {
      {"items of many words",
       "<table><tr><th>Biospecimen Locations</th><td><ul><li>Blood</li>\n<li>Breast Milk</li>"
       "<li> Cerebrospinal   Fluid (CSF) </li></ul></td></tr></table>",
       {{"Biospecimen Locations", {"Blood", "Breast Milk", "Cerebrospinal Fluid (CSF)"}}}},
      {"a row without a list, and an empty item",
       "<table><tr><th>Status</th><td>Detected</td></tr><tr><th>Tissue Locations</th><td><ul>"
       "<li></li><li>Liver</li></ul></td></tr></table>",
       {{"Tissue Locations", {"Liver"}}}},
      {"a list inside a nested table is not the row's",
       "<table><tr><th>Pathways</th><td><table><tr><td><ul><li>Glycolysis</li></ul></td></tr>"
       "</table></td></tr></table>",
       {}},
      {"rows in page order, markup inside an item",
       "<table><tr><th>Cellular Locations</th><td><ul><li><a href='#'>Cytoplasm</a></li></ul>"
       "</td></tr><tr><th>Tissue Locations</th><td><ol><li>Brain</li></ol></td></tr></table>",
       {{"Cellular Locations", {"Cytoplasm"}}, {"Tissue Locations", {"Brain"}}}},
      {"a page without tables", "<p>nothing here</p>", {}},
      {"an empty answer", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(labelled_lists(page(c.html)), c.lists) << c.what;
}

TEST(LabelledLists, ThePagesCharsetHolds) {
  const std::string latin1 =
      "<table><tr><th>Tissue Locations</th><td><ul><li>M\xFCller</li>"
      "</ul></td></tr></table>";
  EXPECT_EQ(labelled_lists(page(latin1, "text/html; charset=ISO-8859-1")),
            (Lists{{"Tissue Locations", {"M\xC3\xBCller"}}}));
}

}  // namespace
}  // namespace metaweave
