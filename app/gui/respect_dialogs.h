#pragma once
// The keyword dialog of the ReSpect window: four one-line fields and "Search", whose run
// reports to the ReSpect window that opened it.

#include "app/gui/form_dialog.h"

namespace metaweave::gui {

class StatusPanel;

FormDialog* Keyword_toplevel_res(StatusPanel& panel);

/// Its design, for the tests of its grid.
const DialogDesign& respect_dialog_design();

/// The dialogs of this kind, by object name: a window's button opens one with opens_dialog.
const class DialogCatalogue& respect_dialogs();

}  // namespace metaweave::gui
