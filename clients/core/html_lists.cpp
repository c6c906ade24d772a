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
  std::unique_ptr<xmlChar, void (*)(void*)> content(xmlNodeGetContent(node), xmlFree);
  return normalise_cell_text(content ? reinterpret_cast<const char*>(content.get()) : "");
}

// The items of the lists under `cell`, outside any nested table.
void items_under(const xmlNode* cell, std::vector<std::string>& items) {
  for (const xmlNode* child = cell->children; child; child = child->next) {
    if (named(child, "table")) continue;
    if (named(child, "li")) {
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
    rows_under(child, lists);
  }
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::string>>> labelled_lists(
    const HttpResponse& answer) {
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;
  if (answer.body.empty() || answer.body.size() > static_cast<std::size_t>(INT_MAX)) return lists;
  const std::string charset = charset_of(answer.content_type);
  const int options =
      HTML_PARSE_NONET | HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
  std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> document(
      htmlReadMemory(answer.body.data(), static_cast<int>(answer.body.size()), nullptr,
                     charset.empty() ? nullptr : charset.c_str(), options),
      xmlFreeDoc);
  if (document) rows_under(reinterpret_cast<const xmlNode*>(document.get()), lists);
  return lists;
}

}  // namespace metaweave
