/*
 * Describes the query-search and molecular-weight dialogs as data and keeps all nine in one
 * catalogue built on first use. query_dialog and mass_dialog make the two shared shapes, and the
 * HMDB query dialog adds its radio choices to the first. Each public function opens a new dialog
 * under its own name, reporting to the panel it is given.
 */
#include "app/gui/search_dialogs.h"

#include <map>

#include "app/gui/dialog_catalogue.h"
#include "app/runs/search_runs.h"

namespace metaweave::gui {

namespace {

using Kind = DialogItem::Kind;
constexpr Qt::Alignment kTopLeft = Qt::AlignTop | Qt::AlignLeft;

// Query dialogs: the label without margin, the field and the button with 10 pixels all round.
DialogDesign query_dialog(const char* name, const char* title, int characters, int lines,
                          const char* button, int button_row) {
  // characters and lines size the query field, for example 30 by 10 for HMDB and 60 by 2 for LMDB.
  // button_row puts the button in column 1 below the field: row 1 for the all-databases dialog and
  // row 3 for HMDB, below its choices.
  return {.object_name = name,
          .title = title,
          .items = {{.kind = Kind::Label, .text = "Enter a search query", .at = {0, 0}},
                    {.kind = Kind::TextField,
                     .name = kQueryField,
                     .characters = characters,
                     .lines = lines,
                     .at = {.row = 0, .column = 1, .margins = {10, 10, 10, 10}}},
                    {.kind = Kind::Button,
                     .text = button,
                     .characters = 10,
                     .at = {.row = button_row, .column = 1, .margins = {10, 10, 10, 10}}}}};
}

// All choices share kSearchKindField; their values, 1 to 5 below, tell them apart.
DialogItem search_kind(const char* label, int value, int row, int column) {
  return {.kind = Kind::Radio,
          .name = kSearchKindField,
          .text = label,
          .value = value,
          .at = {.row = row, .column = column, .anchor = kTopLeft, .margins = {10, 5, 10, 5}}};
}

// Field and button sit in column 1, rows 0 and 3, which leaves rows 1 to 3 of column 0 and rows 1
// to 2 of column 1 for the five choices.
DialogDesign hmdb_query_dialog() {
  DialogDesign design = query_dialog("search_toplevel_hmdb", "VOZEvedid", 30, 10, "Run", 3);
  // The label of choice 3 begins with a lower-case letter, as the site's menu has it.
  for (DialogItem item : {search_kind("Metabolites", 1, 1, 0), search_kind("Diseases", 2, 2, 0),
                          search_kind("pathways", 3, 3, 0), search_kind("Proteins", 4, 1, 1),
                          search_kind("Reactions", 5, 2, 1)})
    design.items.push_back(item);
  return design;
}

// Molecular-weight dialogs: fields, choices and the button at the top left of their cells with
// 5 pixels all round; the labels without margin.
constexpr QMargins kFive{5, 5, 5, 5};

// field names the group a choice belongs to: kMassKindField or kStatusField below.
DialogItem choice(const char* field, const char* label, int value, int row, int column) {
  return {.kind = Kind::Radio,
          .name = field,
          .text = label,
          .value = value,
          .at = {.row = row, .column = column, .anchor = kTopLeft, .margins = kFive}};
}

// status adds a row of Quantified, Detected and expected choices and moves Run from row 1 to row
// 2. It is true for HMDB and LMDB and false for YMDB and T3DB.
DialogDesign mass_dialog(const char* name, const char* title, bool status) {
  DialogDesign design{
      .object_name = name,
      .title = title,
      .items = {{.kind = Kind::Label, .text = "Start from", .at = {0, 0}},
                {.kind = Kind::TextField,
                 .name = kStartField,
                 .characters = 8,
                 .at = {.row = 0, .column = 1, .anchor = kTopLeft, .margins = kFive}},
                {.kind = Kind::Label, .text = "End at   ", .at = {0, 2}},
                {.kind = Kind::TextField,
                 .name = kEndField,
                 .characters = 8,
                 .at = {.row = 0, .column = 3, .anchor = kTopLeft, .margins = kFive}},
                choice(kMassKindField, "Molecular", 1, 1, 0),
                choice(kMassKindField, "Monoisotopic", 2, 1, 1)}};
  if (status) {
    design.items.push_back(choice(kStatusField, "Quantified", 1, 2, 0));
    design.items.push_back(choice(kStatusField, "Detected", 2, 2, 1));
    design.items.push_back(choice(kStatusField, "expected", 3, 2, 2));
  }
  // Run goes in column 3, under the End field, on the last row, where no choice reaches column 3.
  design.items.push_back(
      {.kind = Kind::Button,
       .text = "Run",
       .characters = 10,
       .at = {.row = status ? 2 : 1, .column = 3, .anchor = kTopLeft, .margins = kFive}});
  return design;
}

// Nine designs. Each object_name must match the name of the public function that opens it, because
// those functions open by __func__.
const DialogCatalogue& catalogue() {
  static const DialogCatalogue all(std::vector<DialogDesign>{
      hmdb_query_dialog(), query_dialog("search_toplevel_lmdb", "RUVIrazer", 60, 2, "Run", 2),
      query_dialog("search_toplevel_ymdb", "DIZUdaruv", 60, 2, "Run", 2),
      query_dialog("search_toplevel_t3db", "Z3UVizodi", 60, 3, "Run", 3),
      query_dialog("tesxt_toplevel_all", "Metaweave", 60, 3, "Search", 1),
      mass_dialog("ChemQuery_toplevel_hmdb", "VOZEvedid", true),
      mass_dialog("ChemQuery_toplevel_lmdb", "RUVIrazer", true),
      mass_dialog("ChemQuery_toplevel_ymdb", "DIZUdaruv", false),
      mass_dialog("ChemQuery_toplevel_t3db", "Z3UVizodi", false)});
  return all;
}

}  // namespace

// Looks a design up by its object name, the key these designs are stored under.
const DialogDesign& search_dialog_design(const QString& object_name) {
  return catalogue().design(object_name);
}

// clang-format off
FormDialog* search_toplevel_hmdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
// Each opener passes __func__, its own name, as the object name, so a function name and its
// design's object_name must stay identical.
FormDialog* search_toplevel_lmdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* search_toplevel_ymdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* search_toplevel_t3db(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* tesxt_toplevel_all(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* ChemQuery_toplevel_hmdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* ChemQuery_toplevel_lmdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* ChemQuery_toplevel_ymdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* ChemQuery_toplevel_t3db(StatusPanel& panel) { return catalogue().open(__func__, panel); }
// clang-format on

const DialogCatalogue& search_dialogs() {
  // The same catalogue the openers use, so an opens_dialog action can reach any of these dialogs
  // by object name.
  return catalogue();
}

}  // namespace metaweave::gui
