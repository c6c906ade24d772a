#pragma once
// A dialog built from its design. Its runs read its fields through the run host's form, and
// report to the dialog's own status panel where the design has one, else to the window that
// opened it.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/gui/dialog_design.h"
#include "app/gui/status_panel.h"

class QGridLayout;

namespace metaweave::gui {

class FormDialog : public QWidget {
  Q_OBJECT
 public:
  /// What the dialog's buttons do, by button text ("Run", "Import IDs"), on the UI thread; a
  /// button without an action is greyed out. The Run actions come from the dialog catalogue.
  using Actions = std::map<QString, std::function<void(FormDialog&)>>;

  /// `reports_to` is the panel of the window that opened the dialog.
  FormDialog(const DialogDesign& design, StatusPanel* reports_to, Actions actions = {});

  /// The panel this dialog's runs report to: its own, or its window's.
  StatusPanel* panel() const { return panel_; }

  /// A list the dialog holds (the accessions of "Import IDs"), read into the form by name.
  void set_list(const QString& name, std::vector<std::string> values);
  const std::map<QString, std::vector<std::string>>& lists() const { return lists_; }

 private:
  void add_item(QGridLayout* grid, const DialogItem& item, Actions& actions);

  QPointer<StatusPanel> panel_;
  std::map<QString, std::vector<std::string>> lists_;
};

/// Opens a new dialog of `design`, reporting to `reports_to`.
FormDialog* open_dialog(const DialogDesign& design, StatusPanel* reports_to,
                        FormDialog::Actions actions = {});

/// A width of `characters` average characters of `widget`'s font, as a text widget is sized.
int character_width(const QWidget& widget, int characters);

}  // namespace metaweave::gui
