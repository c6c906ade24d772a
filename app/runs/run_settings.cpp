#include "app/runs/run_settings.h"

#include <cstdlib>
#include <mutex>

namespace metaweave {

namespace {
std::mutex mutex;
std::optional<RunSettings> in_force;

RunSettings from_environment() {
  RunSettings settings;
  if (const char* folder = std::getenv("METAWEAVE_CACHE"); folder && *folder)
    settings.store_folder = folder;
  return settings;
}
}  // namespace

RunSettings run_settings() {
  std::lock_guard lock(mutex);
  if (!in_force) in_force = from_environment();
  return *in_force;
}

void set_run_settings(RunSettings settings) {
  std::lock_guard lock(mutex);
  in_force = std::move(settings);
}

}  // namespace metaweave
