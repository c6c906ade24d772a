/*
 * Walks the dialog's child widgets one kind at a time and copies each widget that has an object
 * name into a Form under that name; unnamed widgets are skipped. A FormDialog's held lists are
 * added last.
 */
#include "app/gui/form_reader.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/gui/form_dialog.h"

namespace metaweave::gui {

Form read_form(const QWidget& dialog) {
  Form form;
  const auto named = [](const QObject* o) { return !o->objectName().isEmpty(); };
  for (const QLineEdit* field : dialog.findChildren<QLineEdit*>())
    if (named(field)) form.text(field->objectName().toStdString(), field->text().toStdString());
  for (const QPlainTextEdit* field : dialog.findChildren<QPlainTextEdit*>())
    if (named(field))
      form.text(field->objectName().toStdString(), field->toPlainText().toStdString());
  for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
    if (named(box)) form.checked(box->objectName().toStdString(), box->isChecked());
  for (const QButtonGroup* group : dialog.findChildren<QButtonGroup*>()) {
    if (!named(group)) continue;
    const int id = group->checkedId();
    // checkedId() is negative when no button in the group is ticked, and that becomes an empty
    // choice rather than a number.
    form.choice(group->objectName().toStdString(), id < 0 ? std::nullopt : std::optional(id));
  }
  // Only a FormDialog holds lists, so a plain widget yields just its fields.
  if (const auto* form_dialog = qobject_cast<const FormDialog*>(&dialog))
    for (const auto& [name, values] : form_dialog->lists()) form.list(name.toStdString(), values);
  return form;
}

}  // namespace metaweave::gui
