#pragma once
// Dialogs as data: a dialog is a grid of labels, text fields, radio buttons, check boxes and
// buttons, each at a cell with its anchor and margins, as the dialog tables give them. Each
// kind of dialog is one design; FormDialog builds any of them.

#include <QMargins>
#include <QString>

#include <vector>

namespace metaweave::gui {

/// Where a widget stands in the dialog's grid.
struct GridPlace {
  int row = 0;
  int column = 0;
  Qt::Alignment anchor = {};  // none: the widget fills its cell
  QMargins margins = {};      // around the widget, inside its cell
};

struct DialogItem {
  enum class Kind {
    Label,      // `text`
    TextField,  // `name`: its text in the form; `text` the initial content
    Radio,      // `name`: the group, whose choice in the form is the `value` of the one ticked
    CheckBox,   // `name`: ticked or not in the form; `text` its label
    Button,     // `text`; starts the run of the table that this dialog and text name, or the
                // dialog's own action of that text
    Status,     // the dialog's own status label (then its runs report to the dialog)
    Progress,   // the dialog's own progress bar, `characters` pixels long
  };
  Kind kind = Kind::Label;
  QString name = {};
  QString text = {};
  int characters = 0;  // width of text fields and buttons in characters (progress: pixels)
  int lines = 1;       // text fields: 1 is a one-line field, more a scrollable text area
  int value = 0;       // radio buttons: the number of the choice
  GridPlace at;
};

struct DialogDesign {
  QString object_name = {};  // "search_toplevel_hmdb": names its runs in the run table
  QString title = {};
  std::vector<DialogItem> items = {};
};

}  // namespace metaweave::gui
