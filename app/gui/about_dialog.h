#pragma once
// Help > "About...": the program, its version and licence, the sites it reads (as set now) with
// their home pages, and where the demo's sample sites are.

class QWidget;

namespace metaweave::gui {
void show_about(QWidget* parent);
}  // namespace metaweave::gui
