/*
 * Holds the menu's run choices in one record guarded by a mutex, and lays them over the settings
 * in scope each time a run asks for its settings.
 */
#include "app/gui/menu_settings.h"

#include <mutex>

namespace metaweave::gui {

namespace {

struct MenuChoices {
  bool keep_pages = true;
  // An empty outer value means no folder was ever chosen; an empty inner value means the chooser
  // was cancelled.
  std::optional<std::optional<std::filesystem::path>> store_chosen;  // by "Keep Pages In..."
  bool offline = false;
  bool record = false;
  bool tidy = false;
  std::optional<Sites> demo;
};

std::mutex mutex;
MenuChoices choices;

}  // namespace

RunSettings window_run_settings() {
  RunSettings settings = settings_in_scope();
  std::lock_guard lock(mutex);
  if (choices.store_chosen) settings.store_folder = *choices.store_chosen;
  // Demo sites never keep pages, whatever the menu says.
  if (!choices.keep_pages || choices.demo) settings.store_folder.reset();
  settings.offline = choices.offline;
  settings.record = choices.record;
  settings.tidy = choices.tidy;
  if (choices.demo) settings.sites = *choices.demo;
  return settings;
}

void set_keep_pages(bool on) {
  std::lock_guard lock(mutex);
  choices.keep_pages = on;
  // Turned on with no folder to keep them in (a cancelled chooser): the default's again.
  if (on && choices.store_chosen && !*choices.store_chosen) choices.store_chosen.reset();
}

void set_store_folder(std::optional<std::filesystem::path> folder) {
  std::lock_guard lock(mutex);
  // Choosing a folder turns keeping on, and a cancelled chooser turns it off.
  choices.keep_pages = folder.has_value();
  choices.store_chosen = std::move(folder);
}

void set_offline(bool on) {
  std::lock_guard lock(mutex);
  choices.offline = on;
}

void set_record(bool on) {
  std::lock_guard lock(mutex);
  choices.record = on;
}

void set_tidy(bool on) {
  std::lock_guard lock(mutex);
  choices.tidy = on;
}

void use_demo_sites(const Sites& sites) {
  std::lock_guard lock(mutex);
  choices.demo = sites;
}

void forget_menu_choices() {
  std::lock_guard lock(mutex);
  // Back to the defaults: pages kept, nothing offline, no records or tidy tables, no demo sites.
  choices = MenuChoices{};
}

}  // namespace metaweave::gui
