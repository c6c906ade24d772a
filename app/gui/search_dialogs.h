#pragma once
// The dialogs of the query searches and the molecular-weight searches. Each opens a new dialog
// whose runs report to the window that opened it.

#include "app/gui/form_dialog.h"

namespace metaweave::gui {

class RunWindow;

FormDialog* search_toplevel_hmdb(RunWindow& from);
FormDialog* search_toplevel_lmdb(RunWindow& from);
FormDialog* search_toplevel_ymdb(RunWindow& from);
FormDialog* search_toplevel_t3db(RunWindow& from);
FormDialog* tesxt_toplevel_all(RunWindow& from);
FormDialog* ChemQuery_toplevel_hmdb(RunWindow& from);
FormDialog* ChemQuery_toplevel_lmdb(RunWindow& from);
FormDialog* ChemQuery_toplevel_ymdb(RunWindow& from);
FormDialog* ChemQuery_toplevel_t3db(RunWindow& from);

/// Their designs, for the tests of their grids.
const DialogDesign& search_dialog_design(const QString& object_name);

}  // namespace metaweave::gui
