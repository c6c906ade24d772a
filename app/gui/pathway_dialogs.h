#pragma once
// The SMPDB dialog of the HMDB window ("Get SMPDB pathway"): a subject filter, two boxes and
// "Run", whose run reports to the HMDB window that opened it.

#include "app/gui/form_dialog.h"

namespace metaweave::gui {

class StatusPanel;

FormDialog* smpdb_toplevel_hmdb(StatusPanel& panel);

/// Its design, for the tests of its grid.
const DialogDesign& smpdb_dialog_design();

/// The dialogs of this kind, by object name: a window's button opens one with opens_dialog.
const class DialogCatalogue& pathway_dialogs();

}  // namespace metaweave::gui
