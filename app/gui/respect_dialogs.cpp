/*
 * Builds the ReSpect keyword dialog as data and keeps it in a single catalogue made on first use.
 * The public functions return its design or open a new dialog that reports to the panel given.
 */
#include "app/gui/respect_dialogs.h"

#include "app/gui/dialog_catalogue.h"
#include "app/runs/respect_runs.h"

namespace metaweave::gui {

namespace {

using Kind = DialogItem::Kind;
constexpr Qt::Alignment kTopLeft = Qt::AlignTop | Qt::AlignLeft;
constexpr QMargins kFive{5, 5, 5, 5};

DialogDesign keyword_dialog() {
  DialogDesign design{.object_name = "Keyword_toplevel_res", .title = "VerUZirora"};
  // Each of the four fields takes its own row, 0 to 3. Column 0 holds a label whose text is the
  // field name itself, and column 1 holds a 60-character text field.
  int row = 0;
  for (const char* field : {kCompoundNameField, kCompoundFormulaField, kCompoundExactMassField,
                            kCompoundToleranceField}) {
    design.items.push_back(
        {.kind = Kind::Label, .text = field, .at = {.row = row, .column = 0, .anchor = kTopLeft}});
    design.items.push_back({.kind = Kind::TextField,
                            .name = field,
                            .characters = 60,
                            .at = {.row = row, .column = 1, .anchor = kTopLeft, .margins = kFive}});
    ++row;
  }
  // Row 4 is the first row below the last field, which sits on row 3.
  design.items.push_back({.kind = Kind::Button,
                          .text = "Search",
                          .characters = 10,
                          .at = {.row = 4, .column = 3, .anchor = kTopLeft, .margins = kFive}});
  return design;
}

const DialogCatalogue& catalogue() {
  static const DialogCatalogue one({keyword_dialog()});
  return one;
}

}  // namespace

const DialogDesign& respect_dialog_design() {
  return catalogue().design("Keyword_toplevel_res");
}

// __func__ is this function's name, which must equal the design's object_name for the lookup to
// find it.
FormDialog* Keyword_toplevel_res(StatusPanel& panel) {
  return catalogue().open(__func__, panel);
}

const DialogCatalogue& respect_dialogs() {
  return catalogue();
}

}  // namespace metaweave::gui
