#include "app/gui/respect_dialogs.h"

#include "app/gui/run_window.h"
#include "app/runs/respect_runs.h"

namespace metaweave::gui {

namespace {

using Kind = DialogItem::Kind;
constexpr Qt::Alignment kTopLeft = Qt::AlignTop | Qt::AlignLeft;
constexpr QMargins kFive{5, 5, 5, 5};

DialogDesign keyword_dialog() {
  DialogDesign design{.object_name = "Keyword_toplevel_res", .title = "VerUZirora"};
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
  design.items.push_back({.kind = Kind::Button,
                          .text = "Search",
                          .characters = 10,
                          .at = {.row = 4, .column = 3, .anchor = kTopLeft, .margins = kFive}});
  return design;
}

}  // namespace

const DialogDesign& respect_dialog_design() {
  static const DialogDesign design = keyword_dialog();
  return design;
}

FormDialog* Keyword_toplevel_res(RunWindow& from) {
  return open_dialog(respect_dialog_design(), from.panel());
}

}  // namespace metaweave::gui
