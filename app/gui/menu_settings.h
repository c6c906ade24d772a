#pragma once
// The File menu's run settings (Keep Pages, Keep Pages In..., Work Offline, Write Run Records)
// and the demo's sites: what the window adds to the settings of each run it starts. Written by
// the UI thread, read as a run starts, when its host is made.

#include <filesystem>
#include <optional>

#include "app/runs/run_settings.h"

namespace metaweave::gui {

/// The settings of a run started now: the environment's as it is now (or a test's settings in
/// scope), with the File menu's choices and, in demo mode, the sample sites.
RunSettings window_run_settings();

/// Keep Pages: on keeps them in the folder chosen with "Keep Pages In..." (the environment's
/// or the user's cache folder until one is chosen); off keeps none across runs.
void set_keep_pages(bool on);
/// "Keep Pages In...": the folder; nothing (a cancelled chooser) keeps none.
void set_store_folder(std::optional<std::filesystem::path> folder);
void set_offline(bool on);
void set_record(bool on);
void set_tidy(bool on);
/// The program runs a demo: its runs read `sites` and keep no pages (the sample sites answer
/// on a new port at every start, so their pages would never be asked for again).
void use_demo_sites(const Sites& sites);
/// Every choice as a new window has it: pages kept where the environment says, online, no
/// records, no demo (for tests, between their cases).
void forget_menu_choices();

}  // namespace metaweave::gui
