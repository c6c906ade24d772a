#pragma once
// The SMPDB dialog of the HMDB window ("Get SMPDB pathway"): a subject filter, two boxes and
// "Run", whose run reports to the HMDB window that opened it.

#include "app/gui/form_dialog.h"

namespace metaweave::gui {

class StatusPanel;

FormDialog* smpdb_toplevel_hmdb(StatusPanel& panel);

/// Its design, for the tests of its grid.
const DialogDesign& smpdb_dialog_design();

}  // namespace metaweave::gui
