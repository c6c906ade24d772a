#pragma once
// The run host of the desktop program: every report is posted to the UI thread in order;
// boxes and the file chooser are shown there while the run waits for the answer. A run whose
// window is gone stops at its next report.

#include <QPointer>

#include <atomic>
#include <memory>

#include "app/runs/run_host.h"

namespace metaweave::gui {

class RunWindow;

class GuiRunHost : public RunHost {
 public:
  GuiRunHost(RunWindow* window, std::shared_ptr<std::atomic<bool>> alive);

  void status(std::string text) override;
  void progress(int value) override;
  void message(Box kind, std::string title, std::string text) override;
  std::optional<std::string> choose_file() override;
  std::optional<std::string> output_folder() override;
  void failed(std::string description) override;

 private:
  void require_window() const;

  QPointer<RunWindow> window_;  // read on the UI thread only
  std::shared_ptr<std::atomic<bool>> alive_;
};

}  // namespace metaweave::gui
