#pragma once
// Reading a dialog's named fields into a form, on the UI thread: one-line and multi-line text
// fields by their text, radio groups by the number of the ticked choice, check boxes by their
// state, and the lists a FormDialog holds.

#include <QWidget>

#include "app/runs/form.h"

namespace metaweave::gui {

Form read_form(const QWidget& dialog);

}  // namespace metaweave::gui
