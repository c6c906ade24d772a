/*
 * Describes the SMPDB dialog as data and serves it from one catalogue that is built on first use.
 * filter and box give its six radio choices and its two check boxes their shared placement. The
 * public functions either return the design or open a new dialog by its object name, reporting to
 * the panel they are given.
 */
#include "app/gui/pathway_dialogs.h"

#include "app/gui/dialog_catalogue.h"
#include "app/runs/pathway_runs.h"

namespace metaweave::gui {

namespace {

using Kind = DialogItem::Kind;
constexpr Qt::Alignment kTopLeft = Qt::AlignTop | Qt::AlignLeft;

// Every filter carries the same field name, kSmpdbFilterField, and its own value, numbered 1 to 6
// in the design below.
DialogItem filter(const char* label, int value, int row, int column) {
  return {.kind = Kind::Radio,
          .name = kSmpdbFilterField,
          .text = label,
          .value = value,
          .at = {.row = row, .column = column, .anchor = kTopLeft, .margins = {10, 5, 10, 5}}};
}

// Both boxes sit on row 6, below the filters on rows 0 to 2, in the column given.
DialogItem box(const char* name, const char* label, int column) {
  return {.kind = Kind::CheckBox,
          .name = name,
          .text = label,
          .at = {.row = 6, .column = column, .anchor = kTopLeft, .margins = {5, 5, 5, 5}}};
}

DialogDesign smpdb_dialog() {
  return {
      .object_name = "smpdb_toplevel_hmdb",
      .title = "VOZEvedid",
      .items = {filter("Filter by: Physiological", 1, 0, 0),
                filter("Filter by: Metabolic", 2, 0, 1),
                filter("Filter by: Signaling", 3, 0, 2),
                filter("Filter by: Drug+Metabolism", 4, 1, 0),
                filter("Filter by: Drug+Action", 5, 1, 1),
                filter("Filter by: Disease", 6, 2, 0),
                {.kind = Kind::Button,
                 .text = "Run",
                 .characters = 10,
                 .at = {.row = 2, .column = 2, .anchor = kTopLeft, .margins = {10, 10, 10, 10}}},
                box(kSmpdbImageField, "Download pathways image", 0),
                box(kSmpdbMembersField, "Get all metabolites involved", 1)}};
}

const DialogCatalogue& catalogue() {
  // A function-local static, so the language builds it once, on the first call, even if two
  // threads call at once.
  static const DialogCatalogue one({smpdb_dialog()});
  return one;
}

}  // namespace

const DialogDesign& smpdb_dialog_design() {
  return catalogue().design("smpdb_toplevel_hmdb");
}

FormDialog* smpdb_toplevel_hmdb(StatusPanel& panel) {
  // __func__ is this function's own name, passed as the object name, so it must match the
  // object_name in smpdb_dialog.
  return catalogue().open(__func__, panel);
}

const DialogCatalogue& pathway_dialogs() {
  return catalogue();
}

}  // namespace metaweave::gui
