/*
 * Describes the MS and MS/MS search dialogs as data, one of each per database, and keeps all eight
 * in one catalogue built on first use. Small builders give labels, fields, choices and the Run
 * button their shared placement and margins. ms_dialog and msms_dialog lay out the two shapes, and
 * each public function opens a new dialog under its own name, reporting to the panel given.
 */
#include "app/gui/spectrum_dialogs.h"

#include <map>

#include "app/gui/dialog_catalogue.h"
#include "app/runs/spectrum_runs.h"

namespace metaweave::gui {

namespace {

using Kind = DialogItem::Kind;

// Text fields, choices and the check box at the top left of their cells with 5 pixels all
// round; the labels without margin; the button with 10.
constexpr Qt::Alignment kTopLeft = Qt::AlignTop | Qt::AlignLeft;
constexpr QMargins kFive{5, 5, 5, 5};

// Labels get a bare cell, with no anchor and no margins.
DialogItem label(const char* text, int row, int column) {
  return {.kind = Kind::Label, .text = text, .at = {row, column}};
}

// characters and lines size the field: 10 by 12 for masses and adducts, 25 by 12 for peaks, and 8
// by 1 for each tolerance or mass.
DialogItem field(const char* name, int characters, int lines, int row, int column) {
  return {.kind = Kind::TextField,
          .name = name,
          .characters = characters,
          .lines = lines,
          .at = {.row = row, .column = column, .anchor = kTopLeft, .margins = kFive}};
}

// group is the field name that a set of choices shares; value tells the choices apart, numbered 1,
// 2, 3 in order.
DialogItem choice(const char* group, const char* text, int value, int row, int column) {
  return {.kind = Kind::Radio,
          .name = group,
          .text = text,
          .value = value,
          .at = {.row = row, .column = column, .anchor = kTopLeft, .margins = kFive}};
}

// Always column 3, the rightmost column used. The row is passed in because the two shapes end on
// different rows.
DialogItem run_button(int row) {
  return {.kind = Kind::Button,
          .text = "Run",
          .characters = 10,
          .at = {.row = row, .column = 3, .anchor = kTopLeft, .margins = {10, 10, 10, 10}}};
}

// Row 0 holds masses and adducts side by side, row 1 the ion mode, and row 2 the tolerance. Row 3
// holds its unit, with Run in column 3.
DialogDesign ms_dialog(const char* name, const char* title) {
  return {
      .object_name = name,
      .title = title,
      .items = {label("Masses", 0, 0), field(kMassesField, 10, 12, 0, 1), label("Adducts", 0, 2),
                field(kAdductsField, 10, 12, 0, 3), choice(kIonModeField, "Positive", 1, 1, 0),
                choice(kIonModeField, "Negative", 2, 1, 1),
                choice(kIonModeField, "Neutral", 3, 1, 2), label("Tolerance ±", 2, 0),
                field(kToleranceField, 8, 1, 2, 1), choice(kToleranceUnitField, "Da", 1, 3, 0),
                choice(kToleranceUnitField, "ppm", 2, 3, 1), run_button(3)}};
}

// Row 2 puts the ion mode choices in columns 0 and 1 beside the m/z tolerance label and field in
// columns 2 and 3. Rows 3 to 5 each hold one group of choices, and the check box and Run share row
// 6.
DialogDesign msms_dialog(const char* name, const char* title) {
  return {.object_name = name,
          .title = title,
          .items = {
              label("Peaks", 0, 0),
              field(kPeaksField, 25, 12, 0, 1),
              label("Parent Ion Mass (Da)", 1, 0),
              field(kParentMassField, 8, 1, 1, 1),
              label("Parent Ion Mass Tolerance ±", 1, 2),
              field(kParentToleranceField, 8, 1, 1, 3),
              choice(kIonModeField, "Positive", 1, 2, 0),
              choice(kIonModeField, "Negative", 2, 2, 1),
              label("Mass/Charge (m/z) Tolerance ±", 2, 2),
              field(kMzToleranceField, 8, 1, 2, 3),
              choice(kParentUnitField, "Parent ion mass Da tolerance units", 1, 3, 0),
              choice(kParentUnitField, "parent ion mass ppm tolerance units", 2, 3, 1),
              choice(kCollisionEnergyField, "CID low", 1, 4, 0),
              choice(kCollisionEnergyField, "CID med", 2, 4, 1),
              choice(kCollisionEnergyField, "CID high", 3, 4, 2),
              choice(kMzUnitField, "Mass/Charge (m/z) Tolerance unit Da", 1, 5, 0),
              choice(kMzUnitField, "Mass/Charge (m/z) Tolerance unit ppm", 2, 5, 1),
              {.kind = Kind::CheckBox,
               .name = kPredictedField,
               .text = "Include predicted spectra",
               .at = {.row = 6, .column = 0, .anchor = kTopLeft, .margins = kFive}},
              run_button(6),
          }};
}

// Eight designs. Each object_name must equal the name of the function that opens it.
const DialogCatalogue& catalogue() {
  static const DialogCatalogue all(std::vector<DialogDesign>{
      ms_dialog("LCMS_toplevel_hmdb", "VOZEvedid"), ms_dialog("LCMS_toplevel_lmdb", "RUVIrazer"),
      ms_dialog("LCMS_toplevel_ymdb", "DIZUdaruv"), ms_dialog("LCMS_toplevel_t3db", "Z3UVizodi"),
      msms_dialog("LCMSMS_toplevel_hmdb", "VOZEvedid"),
      msms_dialog("LCMSMS_toplevel_lmdb", "RUVIrazer"),
      msms_dialog("LCMSMS_toplevel_ymdb", "DIZUdaruv"),
      msms_dialog("LCMSMS_toplevel_t3db", "Z3UVizodi")});
  return all;
}

}  // namespace

// Looks a design up by its object name.
const DialogDesign& spectrum_dialog_design(const QString& object_name) {
  return catalogue().design(object_name);
}

// clang-format off
FormDialog* LCMS_toplevel_hmdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
// Each opener passes __func__, its own name, to open, so renaming a function changes which design
// it asks for.
FormDialog* LCMS_toplevel_lmdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* LCMS_toplevel_ymdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* LCMS_toplevel_t3db(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* LCMSMS_toplevel_hmdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* LCMSMS_toplevel_lmdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* LCMSMS_toplevel_ymdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* LCMSMS_toplevel_t3db(StatusPanel& panel) { return catalogue().open(__func__, panel); }
// clang-format on

const DialogCatalogue& spectrum_dialogs() {
  // The same catalogue the openers use, so a window's opens_dialog action can open any of these by
  // object name.
  return catalogue();
}

}  // namespace metaweave::gui
