#pragma once
// The dialogs of the query searches and the molecular-weight searches. Each opens a new dialog
// whose runs report to the window that opened it.

#include "app/gui/form_dialog.h"

namespace metaweave::gui {

class StatusPanel;

FormDialog* search_toplevel_hmdb(StatusPanel& panel);
FormDialog* search_toplevel_lmdb(StatusPanel& panel);
FormDialog* search_toplevel_ymdb(StatusPanel& panel);
FormDialog* search_toplevel_t3db(StatusPanel& panel);
FormDialog* tesxt_toplevel_all(StatusPanel& panel);
FormDialog* ChemQuery_toplevel_hmdb(StatusPanel& panel);
FormDialog* ChemQuery_toplevel_lmdb(StatusPanel& panel);
FormDialog* ChemQuery_toplevel_ymdb(StatusPanel& panel);
FormDialog* ChemQuery_toplevel_t3db(StatusPanel& panel);

/// Their designs, for the tests of their grids.
const DialogDesign& search_dialog_design(const QString& object_name);

/// The dialogs of this kind, by object name: a window's button opens one with opens_dialog.
const class DialogCatalogue& search_dialogs();

}  // namespace metaweave::gui
