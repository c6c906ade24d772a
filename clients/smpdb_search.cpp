#include "clients/smpdb_search.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cctype>
#include <climits>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "clients/core/html_tables.h"

namespace metaweave::SMPDB {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string property(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

std::string text_content(xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  if (!value) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// Whether the blank-separated list `tokens` (a rel or class attribute) holds `token`, in any case.
bool has_token(const std::string& tokens, const std::string& token) {
  std::istringstream words(tokens);
  for (std::string word; words >> word;) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == token) return true;
  }
  return false;
}

// The ASCII letters of `text`, in lower case: "Next ›" and "next »" both read "next".
std::string letters_of(const std::string& text) {
  std::string letters;
  for (unsigned char c : text)
    if (std::isalpha(c) && c < 0x80) letters += static_cast<char>(std::tolower(c));
  return letters;
}

bool is_next_link(xmlNode* anchor) {
  const std::string href = property(anchor, "href");
  if (href.find_first_not_of(" \t\r\n") == std::string::npos || href == "#") return false;
  if (has_token(property(anchor, "class"), "disabled") ||
      property(anchor, "aria-disabled") == "true")
    return false;
  return has_token(property(anchor, "rel"), "next") || letters_of(text_content(anchor)) == "next";
}

bool any_next_link(xmlNode* node) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    // A script's or a style's text is no markup, so no link inside it is found here.
    if (xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>("a")) == 0 && is_next_link(node))
      return true;
    if (any_next_link(node->children)) return true;
  }
  return false;
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

}  // namespace

std::vector<std::string> scan_pathway_ids(std::string_view text) {
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  for (auto at = text.find("SMP"); at != std::string_view::npos; at = text.find("SMP", at + 1)) {
    const std::string_view digits = text.substr(at + 3, 7);
    if (digits.size() < 7) break;
    bool all_digits = true;
    for (char c : digits) all_digits = all_digits && is_digit(c);
    if (!all_digits) continue;
    std::string id = "SMP" + std::string(digits);
    if (seen.insert(id).second) ids.push_back(std::move(id));
  }
  return ids;
}

bool links_next_page(std::string_view html) {
  if (html.empty()) return false;
  const std::string page = valid_utf8(html);
  // A page beyond what an int can count is no results page of this site.
  if (page.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int options =
      HTML_PARSE_NONET | HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
  std::unique_ptr<xmlDoc, DocFree> doc(
      htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "UTF-8", options));
  return doc && any_next_link(xmlDocGetRootElement(doc.get()));
}

std::vector<std::string> read_search_pages(const std::function<std::string(int)>& page_url,
                                           int page_cap) {
  std::vector<std::string> found;
  std::unordered_set<std::string> seen;
  for (int page = 1; page <= page_cap; ++page) {
    const std::string text = fetch_page_text(page_url(page));
    bool adds_an_id = false;
    for (std::string& id : scan_pathway_ids(text)) {
      if (!seen.insert(id).second) continue;
      found.push_back(std::move(id));
      adds_an_id = true;
    }
    // A page of nothing new ends the search, pager or not: a site that answers every page past
    // the end with its last page, or shows the same ids in its frame on every page, would
    // otherwise be read up to the cap.
    if (!adds_an_id || !links_next_page(text)) break;
  }
  return found;
}

}  // namespace metaweave::SMPDB
