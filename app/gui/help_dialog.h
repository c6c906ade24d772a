#pragma once
// Help > "Documentation": what each window does and which files each run writes.

#include <QString>

class QWidget;

namespace metaweave::gui {
/// The page's text: its "files written" section lists every run of the run table.
QString help_text();
void show_help(QWidget* parent);
}  // namespace metaweave::gui
