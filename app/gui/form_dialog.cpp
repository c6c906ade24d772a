/*
 * Builds one dialog window from a DialogDesign. The constructor sets the window's name, title and
 * icon, chooses the panel its runs report to, then places each item in a grid with no margins or
 * spacing, at its row, column and anchor. Buttons are connected by their text to the actions
 * handed in; radio items of one name share one button group; Status and Progress items place the
 * panel's own widgets. The dialog has no parent and deletes itself when closed.
 */
#include "app/gui/form_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "app/gui/images.h"
#include "app/gui/status_panel.h"

namespace metaweave::gui {

// For example, an average character width of 7 px and 10 characters gives 86 px; 0 characters
// still gives 16 px.
int character_width(const QWidget& widget, int characters) {
  return QFontMetrics(widget.font()).averageCharWidth() * characters + 16;
}

namespace {

// A widget inside its cell's margins: a plain holder widget carries them.
QWidget* with_margins(QWidget* parent, QWidget* widget, const QMargins& margins) {
  // With no margins the widget goes into the grid as it is, without a holder.
  if (margins.isNull()) return widget;
  auto* holder = new QWidget(parent);
  auto* layout = new QGridLayout(holder);
  layout->setContentsMargins(margins);
  layout->addWidget(widget);
  return holder;
}

// Either item alone gives the dialog its own panel.
bool has_own_panel(const DialogDesign& design) {
  for (const DialogItem& item : design.items)
    if (item.kind == DialogItem::Kind::Status || item.kind == DialogItem::Kind::Progress)
      return true;
  return false;
}

int progress_length(const DialogDesign& design) {
  for (const DialogItem& item : design.items)
    if (item.kind == DialogItem::Kind::Progress) return item.characters;
  // The default of 100 applies where the design has a Status item but no Progress item.
  return 100;
}

}  // namespace

FormDialog::FormDialog(const DialogDesign& design, StatusPanel* reports_to, Actions actions)
    : QWidget(nullptr), panel_(reports_to) {
  setObjectName(design.object_name);
  setWindowTitle(design.title);
  setWindowIcon(window_icon());
  setAttribute(Qt::WA_DeleteOnClose);
  // Created before any item is added, because the Status and Progress cases below take their
  // widgets from `panel_`; the dialog's own panel replaces `reports_to`.
  if (has_own_panel(design)) panel_ = new StatusPanel(this, progress_length(design));

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  for (const DialogItem& item : design.items) add_item(grid, item, actions);
}

void FormDialog::add_item(QGridLayout* grid, const DialogItem& item, Actions& actions) {
  QWidget* widget = nullptr;
  switch (item.kind) {
    case DialogItem::Kind::Label:
      widget = new QLabel(item.text, this);
      break;
    case DialogItem::Kind::TextField:
      if (item.lines <= 1) {
        auto* field = new QLineEdit(item.text, this);
        field->setFixedWidth(character_width(*field, item.characters));
        widget = field;
      } else {
        auto* area = new QPlainTextEdit(item.text, this);
        area->setFixedWidth(character_width(*area, item.characters));
        // For example, 3 lines at a line spacing of 15 px give a fixed height of 57 px.
        area->setFixedHeight(QFontMetrics(area->font()).lineSpacing() * item.lines + 12);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        widget = area;
      }
      widget->setObjectName(item.name);
      break;
    case DialogItem::Kind::Radio: {
      // The first radio item of a name creates its group; later items of that name find it and
      // join it.
      auto* group = findChild<QButtonGroup*>(item.name, Qt::FindDirectChildrenOnly);
      if (!group) {
        group = new QButtonGroup(this);
        group->setObjectName(item.name);
      }
      auto* radio = new QRadioButton(item.text, this);
      // Named "group:value", for example "mode:2", so each radio button can be found on its own.
      radio->setObjectName(item.name + ":" + QString::number(item.value));
      // No choice is set when the dialog opens; ticking one keeps one ticked.
      group->addButton(radio, item.value);
      widget = radio;
      break;
    }
    case DialogItem::Kind::CheckBox:
      widget = new QCheckBox(item.text, this);
      widget->setObjectName(item.name);
      break;
    case DialogItem::Kind::Button: {
      auto* button = new QPushButton(item.text, this);
      button->setObjectName(item.text);
      // With 0 characters the button keeps its natural width.
      if (item.characters) button->setFixedWidth(character_width(*button, item.characters));
      if (auto it = actions.find(item.text); it != actions.end()) {
        auto action = it->second;
        connect(button, &QPushButton::clicked, this, [this, action] { action(*this); });
      } else {
        // A button with no action is shown but cannot be pressed.
        button->setEnabled(false);
        button->setToolTip("Not available in this version");
      }
      widget = button;
      break;
    }
    case DialogItem::Kind::Status:
      widget = panel_->label();
      break;
    case DialogItem::Kind::Progress:
      widget = panel_->bar_cell();
      break;
  }
  // An empty anchor lets the widget fill its cell.
  grid->addWidget(with_margins(this, widget, item.at.margins), item.at.row, item.at.column,
                  item.at.anchor);
}

void FormDialog::set_list(const QString& name, std::vector<std::string> values) {
  // Replaces any list already stored under that name.
  lists_[name] = std::move(values);
}

FormDialog* open_dialog(const DialogDesign& design, StatusPanel* reports_to,
                        FormDialog::Actions actions) {
  // The returned pointer stays valid only until the window is closed, since it deletes itself on
  // close.
  auto* dialog = new FormDialog(design, reports_to, std::move(actions));
  dialog->show();
  return dialog;
}

}  // namespace metaweave::gui
