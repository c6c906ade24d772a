/*
 * Describes the five Visualize dialogs as data and opens them by name through one shared
 * catalogue. Small builders place labels, fields, check boxes and buttons on a grid of rows and
 * columns. The HMDB design adds section boxes, a status item and a progress item; the others share
 * a plain layout. Each dialog's "Import IDs" button runs import_column with its database's IDs
 * column, which loads the chosen file's accessions into the dialog's list and moves its bar.
 */
#include "app/gui/visual_dialogs.h"

#include <iostream>
#include <map>

#include "app/gui/dialog_catalogue.h"
#include "app/gui/dialogs.h"
#include "app/runs/ids_columns.h"
#include "app/runs/visual_runs.h"
#include "clients/core/csv.h"

namespace metaweave::gui {

namespace {

using Kind = DialogItem::Kind;
constexpr Qt::Alignment kTopLeft = Qt::AlignTop | Qt::AlignLeft;
constexpr Qt::Alignment kLowerRight = Qt::AlignBottom | Qt::AlignRight;
constexpr Qt::Alignment kLowerLeft = Qt::AlignBottom | Qt::AlignLeft;
// The fields, the "Transparent" box and the "Style " label: 4 pixels above and below.
constexpr QMargins kFourVertical{0, 4, 0, 4};

// Labels sit in column 0, right-aligned against the field beside them in column 1.
DialogItem label(const char* text, int row, QMargins margins = {}) {
  return {.kind = Kind::Label,
          .text = text,
          .at = {.row = row, .column = 0, .anchor = kLowerRight, .margins = margins}};
}

DialogItem field(const char* name, const char* initial, int row) {
  return {.kind = Kind::TextField,
          .name = name,
          .text = initial,
          .characters = 20,
          .at = {.row = row, .column = 1, .anchor = kLowerRight, .margins = kFourVertical}};
}

// Every dialog's box shares the one field name, so a run reads it by that name whichever dialog it
// came from.
DialogItem transparent(int row, int column) {
  return {.kind = Kind::CheckBox,
          .name = kTransparentField,
          .text = "Transparent",
          .at = {.row = row, .column = column, .anchor = kLowerRight, .margins = kFourVertical}};
}

// Buttons take column 3, left-aligned, 10 characters wide.
DialogItem button(const char* text, int row, QMargins margins) {
  return {.kind = Kind::Button,
          .text = text,
          .characters = 10,
          .at = {.row = row, .column = 3, .anchor = kLowerLeft, .margins = margins}};
}

// Section boxes fill row 0, and each box's field name is also its shown text.
DialogItem section(const char* name, int column) {
  return {.kind = Kind::CheckBox,
          .name = name,
          .text = name,
          .at = {.row = 0, .column = column, .anchor = kTopLeft}};
}

// Style, dpi and Color from `row` down, as the renderers' defaults fill them.
void add_settings(DialogDesign& design, int row) {
  design.items.push_back(label("Style ", row, kFourVertical));
  design.items.push_back(field(kStyleField, kDefaultChartLook.style.c_str(), row));
  design.items.push_back(label("dpi ", row + 1));
  design.items.push_back(field(kDpiField, kDefaultChartLook.dpi.c_str(), row + 1));
  design.items.push_back(label("Color ", row + 2));
  design.items.push_back(field(kColorField, kDefaultChartLook.color.c_str(), row + 2));
}

DialogDesign hmdb_dialog() {
  constexpr QMargins kTen{10, 10, 10, 10};
  DialogDesign design{.object_name = "visualize_toplevel_hmdb", .title = "VOZEvedid"};
  // Row 0 holds the three section boxes in columns 0 to 2, and "Import IDs" sits in row 1, column
  // 3.
  design.items = {section(kDispositionField, 0), section(kBiologicalField, 1),
                  section(kPredictedPropertiesField, 2), button("Import IDs", 1, kTen)};
  // The settings take rows 2 to 4, beside the Transparent box and Run in row 2.
  add_settings(design, 2);
  design.items.push_back(transparent(2, 2));
  design.items.push_back(button("Run", 2, kTen));
  // Its own status and progress items in row 4 are what the HMDB dialog reports to.
  design.items.push_back(
      {.kind = Kind::Status,
       .at = {.row = 4, .column = 2, .anchor = kLowerRight, .margins = {5, 10, 5, 10}}});
  design.items.push_back(
      {.kind = Kind::Progress,
       .characters = 100,
       .at = {.row = 4, .column = 3, .anchor = kLowerLeft, .margins = {4, 4, 4, 4}}});
  return design;
}

// Settings in rows 0 to 2, with "Import IDs" in row 0, Transparent in row 1 and Run in row 2; no
// status or progress item, so it has no bar of its own to report to.
DialogDesign plain_dialog(const char* name, const char* title) {
  DialogDesign design{.object_name = name, .title = title};
  add_settings(design, 0);
  design.items.push_back(button("Import IDs", 0, {}));
  design.items.push_back(transparent(1, 2));
  design.items.push_back(button("Run", 2, {}));
  return design;
}

const DialogCatalogue& catalogue() {
  // A function-local static: built on the first call and shared by every later one. Each design's
  // object name keys its actions, where "Import IDs" (the button's text) maps to that database's
  // import function.
  static const DialogCatalogue all(
      std::vector<DialogDesign>{hmdb_dialog(), plain_dialog("visualize_toplevel_lmdb", "RUVIrazer"),
                                plain_dialog("visualize_toplevel_ymdb", "DIZUdaruv"),
                                plain_dialog("visualize_toplevel_t3db", "Z3UVizodi"),
                                plain_dialog("visualize_toplevel_all_data_base", "Metaweave")},
      std::map<QString, FormDialog::Actions>{
          {"visualize_toplevel_hmdb", {{"Import IDs", import_file_csv_HMDB}}},
          {"visualize_toplevel_lmdb", {{"Import IDs", import_file_csv_LMDB}}},
          {"visualize_toplevel_ymdb", {{"Import IDs", import_file_csv_YMDB}}},
          {"visualize_toplevel_t3db", {{"Import IDs", import_file_csv_T3DB}}},
          {"visualize_toplevel_all_data_base", {{"Import IDs", import_file_csv_all_database}}}});
  return all;
}

void import_column(FormDialog& dialog, const char* column) {
  StatusPanel* panel = dialog.panel();
  // The panel may be absent, so every bar step is guarded; the bar goes to 0 before the file
  // dialog, and a cancelled or empty choice returns with it still at 0.
  if (panel) panel->set_progress(0);
  const std::optional<QString> chosen = choose_open_file(&dialog);
  if (!chosen || chosen->isEmpty()) return;
  try {
    // The list is replaced only once the whole column has been read, so a failing file leaves the
    // previous list in place.
    dialog.set_list(kIdsListField, read_ids_file(chosen->toStdString(), column));
  } catch (const std::exception& e) {
    // Nothing is loaded; without a word here, "Run" would only say that no file was given.
    std::cerr << "Import IDs: " << e.what() << std::endl;
    show_message(&dialog, Box::Error, "Error", QString::fromStdString(e.what()));
    return;
  }
  // Reached only after a successful load.
  if (panel) panel->set_progress(100);
}

}  // namespace

const DialogDesign& visual_dialog_design(const QString& object_name) {
  return catalogue().design(object_name);
}

// clang-format off
void import_file_csv_HMDB(FormDialog& dialog) { import_column(dialog, kHmdbIdsColumn); }
void import_file_csv_LMDB(FormDialog& dialog) { import_column(dialog, kLmdbIdsColumn); }
void import_file_csv_YMDB(FormDialog& dialog) { import_column(dialog, kYmdbIdsColumn); }
void import_file_csv_T3DB(FormDialog& dialog) { import_column(dialog, kT3dbIdsColumn); }
void import_file_csv_all_database(FormDialog& dialog) { import_column(dialog, kAllIdsColumn); }

// `__func__` is the function's own unqualified name, such as "visualize_toplevel_hmdb", which is
// the object name the catalogue keys its design by; renaming a function without its design breaks
// the lookup.
FormDialog* visualize_toplevel_hmdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* visualize_toplevel_lmdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* visualize_toplevel_ymdb(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* visualize_toplevel_t3db(StatusPanel& panel) { return catalogue().open(__func__, panel); }
FormDialog* visualize_toplevel_all_data_base(StatusPanel& panel) { return catalogue().open(__func__, panel); }
// clang-format on

const DialogCatalogue& visual_dialogs() {
  return catalogue();
}

}  // namespace metaweave::gui
