#pragma once
// The dialogs of one kind of run, by object name: their designs, and how one opens. A dialog's
// Run buttons start the runs that the run table names for them; its other buttons do what its
// file hands in.

#include <QString>

#include <map>
#include <vector>

#include "app/gui/dialog_design.h"
#include "app/gui/form_dialog.h"

namespace metaweave::gui {

class StatusPanel;

class DialogCatalogue {
 public:
  /// `actions`: by dialog, its buttons' other than its runs' ("Import IDs").
  explicit DialogCatalogue(const std::vector<DialogDesign>& designs,
                           std::map<QString, FormDialog::Actions> actions = {});

  const DialogDesign& design(const QString& object_name) const;

  /// Opens a new dialog of that design, reporting to `panel` (or to its own panel, where its
  /// design has one), with its actions and its runs.
  FormDialog* open(const QString& object_name, StatusPanel& panel) const;

 private:
  std::map<QString, DialogDesign> designs_;
  std::map<QString, FormDialog::Actions> actions_;
};

}  // namespace metaweave::gui
