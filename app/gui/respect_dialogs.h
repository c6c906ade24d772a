#pragma once
// The keyword dialog of the ReSpect window: four one-line fields and "Search", whose run
// reports to the ReSpect window that opened it.

#include "app/gui/form_dialog.h"

namespace metaweave::gui {

class RunWindow;

FormDialog* Keyword_toplevel_res(RunWindow& from);

/// Its design, for the tests of its grid.
const DialogDesign& respect_dialog_design();

}  // namespace metaweave::gui
