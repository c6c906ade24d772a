/*
 * Indexes dialog designs by object name and opens a dialog of one of them with its buttons'
 * actions. The constructor fills `designs_` from the list given; `open` looks the design up,
 * copies the actions handed in for that dialog, adds an action for each Button that the run table
 * names a run for, and passes all of them to open_dialog. An unknown object name makes
 * `designs_.at` throw std::out_of_range.
 */
#include "app/gui/dialog_catalogue.h"

#include <memory>
#include <string>

#include "app/gui/gui_run_host.h"
#include "app/runs/run_table.h"

namespace metaweave::gui {

namespace {

// The actions of a design's Run buttons: each starts its run, reporting to the dialog's panel,
// and offers the charts it draws once its "Result" box is closed.
void add_run_actions(const DialogDesign& design, FormDialog::Actions& actions) {
  for (const DialogItem& item : design.items) {
    if (item.kind != DialogItem::Kind::Button) continue;
    // The run is found by the dialog's object name and the button's text; a button with no run
    // keeps whatever own action it was handed, or none.
    const RunEntry* run = run_started_by(design.object_name.toStdString(), item.text.toStdString());
    if (!run) continue;
    std::vector<std::string> charts;
    for (const std::string& file : run->files)
      if (file.ends_with(".png")) charts.push_back(file);
    // The action holds its own copies of the companion, the chart names and the title, so it does
    // not depend on the RunEntry it was built from.
    actions[item.text] = [companion = run->companion, charts,
                          title = run_title(*run)](FormDialog& dialog) {
      // A dialog with no panel to report to starts nothing.
      if (!dialog.panel()) return;
      auto host = std::make_shared<GuiRunHost>(dialog.panel(), &dialog);
      host->set_run_title(title);
      if (!charts.empty()) host->offer_charts_after_result(charts);
      companion(std::move(host));
    };
  }
}

}  // namespace

DialogCatalogue::DialogCatalogue(const std::vector<DialogDesign>& designs,
                                 std::map<QString, FormDialog::Actions> actions)
    : actions_(std::move(actions)) {
  // emplace does not overwrite, so of two designs with one object name the first is kept.
  for (const DialogDesign& design : designs) designs_.emplace(design.object_name, design);
}

const DialogDesign& DialogCatalogue::design(const QString& object_name) const {
  return designs_.at(object_name);
}

FormDialog* DialogCatalogue::open(const QString& object_name, StatusPanel& panel) const {
  const DialogDesign& chosen = design(object_name);
  FormDialog::Actions actions;
  // Copied so that the stored actions stay as they were across opens; run actions are assigned
  // after these, so a run replaces an own action of the same button text.
  if (auto own = actions_.find(object_name); own != actions_.end()) actions = own->second;
  add_run_actions(chosen, actions);
  return open_dialog(chosen, &panel, std::move(actions));
}

}  // namespace metaweave::gui
