/*
 * Holds one optional output folder behind a mutex, so writes from the UI thread and reads from run
 * threads never overlap; an empty path clears it.
 */
#include "app/gui/output_folder.h"

#include <mutex>

namespace metaweave::gui {

namespace {
std::mutex folder_mutex;
std::optional<std::string> folder;
}  // namespace

std::optional<std::string> output_folder() {
  std::lock_guard lock(folder_mutex);
  return folder;
}

void set_output_folder(const std::string& path) {
  std::lock_guard lock(folder_mutex);
  if (path.empty())
    folder.reset();
  else
    folder = path;
}

}  // namespace metaweave::gui
