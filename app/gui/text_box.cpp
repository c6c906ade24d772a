/*
 * Builds a non-modal dialog that deletes itself when closed: the caller's factory makes the
 * content as a child of the new window, and a Close button below it closes that window. The dialog
 * is shown at once and returned.
 */
#include "app/gui/text_box.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "app/gui/images.h"

namespace metaweave::gui {

QDialog* show_text_box(QWidget* parent, const QString& object_name, const QString& title,
                       QWidget* (*make_content)(QWidget* window)) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(object_name);
  dialog->setWindowTitle(title);
  dialog->setWindowIcon(window_icon());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(make_content(dialog));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  layout->addWidget(buttons);
  dialog->show();
  return dialog;
}

}  // namespace metaweave::gui
