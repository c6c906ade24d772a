#pragma once
// The visualization dialogs ("Visualize"): an IDs file imported with "Import IDs", the chart
// settings, and "Run". Each opens a new dialog; the HMDB one reports to its own status label
// and progress bar, the others to the window that opened them.

#include "app/gui/form_dialog.h"

namespace metaweave::gui {

class StatusPanel;

FormDialog* visualize_toplevel_hmdb(StatusPanel& panel);
FormDialog* visualize_toplevel_lmdb(StatusPanel& panel);
FormDialog* visualize_toplevel_ymdb(StatusPanel& panel);
FormDialog* visualize_toplevel_t3db(StatusPanel& panel);
FormDialog* visualize_toplevel_all_data_base(StatusPanel& panel);

// "Import IDs": the dialog's accession list from one column of a chosen IDs file, on the UI
// thread. The progress bar goes to 0, and to 100 once the list is loaded; a cancelled choice
// or a file that cannot serve leaves the list as it was (the latter said in an "Error" box).
void import_file_csv_HMDB(FormDialog& dialog);
void import_file_csv_LMDB(FormDialog& dialog);
void import_file_csv_YMDB(FormDialog& dialog);
void import_file_csv_T3DB(FormDialog& dialog);
void import_file_csv_all_database(FormDialog& dialog);

/// Their designs, for the tests of their grids.
const DialogDesign& visual_dialog_design(const QString& object_name);

/// The dialogs of this kind, by object name: a window's button opens one with opens_dialog.
const class DialogCatalogue& visual_dialogs();

}  // namespace metaweave::gui
