#include "app/cli/terminal_host.h"

#include <algorithm>
#include <utility>

namespace metaweave::cli {

TerminalHost::TerminalHost(std::ostream& out, std::ostream& err, bool interactive,
                           std::optional<std::string> folder, std::optional<std::string> ids_file,
                           Form form)
    : out_(out),
      err_(err),
      interactive_(interactive),
      folder_(std::move(folder)),
      ids_file_(std::move(ids_file)),
      form_(std::move(form)) {}

void TerminalHost::draw() {
  if (interactive_) {
    constexpr int kWidth = 30;
    const int filled = progress_ * kWidth / 100;
    err_ << "\r\033[K[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] "
         << (progress_ < 10    ? "  "
             : progress_ < 100 ? " "
                               : "")
         << progress_ << "%  " << status_ << std::flush;
    bar_open_ = true;
  } else {
    err_ << "["
         << (progress_ < 10    ? "  "
             : progress_ < 100 ? " "
                               : "")
         << progress_ << "%] " << status_ << "\n";
  }
}

void TerminalHost::end_bar_line() {
  if (bar_open_) err_ << "\n";
  bar_open_ = false;
}

void TerminalHost::status(std::string text) {
  std::lock_guard lock(mutex_);
  status_ = std::move(text);
  draw();
}

void TerminalHost::progress(int value) {
  std::lock_guard lock(mutex_);
  progress_ = value;
  draw();
}

void TerminalHost::message(Box kind, std::string title, std::string text) {
  std::lock_guard lock(mutex_);
  end_bar_line();
  (kind == Box::Error ? err_ : out_) << title << ": " << text << std::endl;
}

std::optional<std::string> TerminalHost::choose_file() {
  std::lock_guard lock(mutex_);
  // The flag answers the one chooser of a run.
  return std::exchange(ids_file_, std::nullopt);
}

std::optional<std::string> TerminalHost::output_folder() {
  std::lock_guard lock(mutex_);
  return folder_;
}

Form TerminalHost::form() {
  std::lock_guard lock(mutex_);
  return form_;
}

void TerminalHost::page_unreadable(const UnreadablePage& page) {
  std::lock_guard lock(mutex_);
  end_bar_line();
  err_ << "metaweave-cli: cannot read " << describe(page) << std::endl;
  if (interactive_) draw();
}

void TerminalHost::gaps(const std::vector<UnreadablePage>& pages) {
  std::lock_guard lock(mutex_);
  end_bar_line();
  gaps_ = pages.size();
  err_ << "metaweave-cli: " << pages.size() << (pages.size() == 1 ? " page" : " pages")
       << " could not be read; the result lacks them:\n";
  for (const UnreadablePage& page : pages) err_ << "  " << describe(page) << "\n";
  err_ << std::flush;
}

void TerminalHost::note(std::string text) {
  std::lock_guard lock(mutex_);
  end_bar_line();
  err_ << "metaweave-cli: " << text << std::endl;
}

void TerminalHost::reading(std::size_t done, std::size_t of) {
  std::lock_guard lock(mutex_);
  const std::size_t step = std::max<std::size_t>(1, of / 10);
  if (done != of && done % step != 0) return;
  end_bar_line();
  err_ << "metaweave-cli: read " << done << " of " << of << " entry pages" << std::endl;
}

std::size_t TerminalHost::gap_count() const {
  std::lock_guard lock(mutex_);
  return gaps_;
}

void TerminalHost::failed(std::string description) {
  std::lock_guard lock(mutex_);
  end_bar_line();
  err_ << "metaweave-cli: " << description << std::endl;
}

}  // namespace metaweave::cli
