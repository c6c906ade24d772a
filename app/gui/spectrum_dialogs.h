#pragma once
// The dialogs of the MS searches ("MSS") and MS/MS searches ("TMSS"). Each opens a new dialog
// whose runs report to the window that opened it.

#include "app/gui/form_dialog.h"

namespace metaweave::gui {

class StatusPanel;

FormDialog* LCMS_toplevel_hmdb(StatusPanel& panel);
FormDialog* LCMS_toplevel_lmdb(StatusPanel& panel);
FormDialog* LCMS_toplevel_ymdb(StatusPanel& panel);
FormDialog* LCMS_toplevel_t3db(StatusPanel& panel);
FormDialog* LCMSMS_toplevel_hmdb(StatusPanel& panel);
FormDialog* LCMSMS_toplevel_lmdb(StatusPanel& panel);
FormDialog* LCMSMS_toplevel_ymdb(StatusPanel& panel);
FormDialog* LCMSMS_toplevel_t3db(StatusPanel& panel);

/// Their designs, for the tests of their grids.
const DialogDesign& spectrum_dialog_design(const QString& object_name);

/// The dialogs of this kind, by object name: a window's button opens one with opens_dialog.
const class DialogCatalogue& spectrum_dialogs();

}  // namespace metaweave::gui
