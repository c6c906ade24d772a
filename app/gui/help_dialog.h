#pragma once
// Help > "Documentation": what each window does and which files each run writes.

class QWidget;

namespace metaweave::gui {
void show_help(QWidget* parent);
}
