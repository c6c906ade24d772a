#pragma once
// A window of text with a Close button: the About box and the documentation page.

#include <QString>

class QDialog;
class QWidget;

namespace metaweave::gui {

/// Shows `content` (made a child of the new window) above a Close button, and returns the
/// window, which deletes itself when closed.
QDialog* show_text_box(QWidget* parent, const QString& object_name, const QString& title,
                       QWidget* (*make_content)(QWidget* window));

}  // namespace metaweave::gui
