/*
 * Finds table rows whose first element is a th and whose next element is a td or th holding li
 * items, and returns each as the header's text paired with its items' texts. lists_of parses the
 * HTML into a libxml2 tree and walks it with rows_under, which hands each value cell to
 * items_under. The labelled overload parses only the slice from the <tr before each mention of a
 * label to the next </tr>, wrapped in a table of its own. It keeps the lists whose header text
 * equals that label.
 */
#include "clients/core/html_lists.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>

#include "clients/core/charset.h"
#include "clients/core/html_tables.h"

namespace metaweave {

namespace {

bool named(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE &&
         xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

const xmlNode* next_element(const xmlNode* node) {
  while (node && node->type != XML_ELEMENT_NODE) node = node->next;
  return node;
}

std::string text_of(const xmlNode* node) {
  // The node's text, descendants included, comes in a buffer that xmlFree releases; a null result
  // reads as empty.
  std::unique_ptr<xmlChar, void (*)(void*)> content(xmlNodeGetContent(node), xmlFree);
  return normalise_cell_text(content ? reinterpret_cast<const char*>(content.get()) : "");
}

// The items of the lists under `cell`, outside any nested table.
void items_under(const xmlNode* cell, std::vector<std::string>& items) {
  for (const xmlNode* child = cell->children; child; child = child->next) {
    // Items of a nested table belong to that table's own rows, not to this cell.
    if (named(child, "table")) continue;
    if (named(child, "li")) {
      // An li's whole text is one item, and the walk does not go inside it, so a list nested in an
      // item is not split out.
      if (std::string item = text_of(child); !item.empty()) items.push_back(std::move(item));
      continue;
    }
    items_under(child, items);
  }
}

void rows_under(const xmlNode* node,
                std::vector<std::pair<std::string, std::vector<std::string>>>& lists) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if (named(child, "tr")) {
      const xmlNode* header = next_element(child->children);
      const xmlNode* value = header ? next_element(header->next) : nullptr;
      if (named(header, "th") && (named(value, "td") || named(value, "th"))) {
        std::vector<std::string> items;
        items_under(value, items);
        if (!items.empty()) lists.emplace_back(text_of(header), std::move(items));
      }
    }
    // Every child is walked, a matched tr included, so rows of nested tables are found too, listed
    // after the row that holds them.
    rows_under(child, lists);
  }
}

void lists_of(std::string_view html, const std::string& charset,
              std::vector<std::pair<std::string, std::vector<std::string>>>& lists) {
  // Empty input gives nothing; a body over INT_MAX bytes is skipped because htmlReadMemory takes
  // its length as an int.
  if (html.empty() || html.size() > static_cast<std::size_t>(INT_MAX)) return;
  const int options =
      HTML_PARSE_NONET | HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document(
      htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr,
                     charset.empty() ? nullptr : charset.c_str(), options),
      xmlFreeDoc);
  if (document) rows_under(reinterpret_cast<const xmlNode*>(document.get()), lists);
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::string>>> labelled_lists(
    const HttpResponse& answer) {
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;
  lists_of(answer.body, charset_of(answer.content_type), lists);
  return lists;
}

std::vector<std::pair<std::string, std::vector<std::string>>> labelled_lists(
    const HttpResponse& answer, const std::vector<std::string>& labels) {
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;
  const std::string_view body = answer.body;
  const std::string charset = charset_of(answer.content_type);
  for (const std::string& label : labels) {
    // Each row that names the label, from its "<tr" to its "</tr>", read as a table of its own.
    for (std::size_t at = body.find(label); at != std::string_view::npos;
         at = body.find(label, at + label.size())) {
      // The slice runs from the last <tr before the mention to the first </tr> after it; the 5
      // keeps the closing tag. A mention without both bounds is skipped.
      const std::size_t row = body.rfind("<tr", at);
      const std::size_t end = body.find("</tr>", at);
      if (row == std::string_view::npos || end == std::string_view::npos) continue;
      std::vector<std::pair<std::string, std::vector<std::string>>> found;
      lists_of("<table>" + std::string(body.substr(row, end + 5 - row)) + "</table>", charset,
               found);
      for (auto& list : found)
        if (list.first == label) lists.push_back(std::move(list));
    }
  }
  return lists;
}

}  // namespace metaweave
