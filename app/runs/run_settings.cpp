#include "app/runs/run_settings.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace metaweave {

namespace {
std::mutex mutex;
std::optional<RunSettings> in_force;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

RunSettings from_environment() {
  RunSettings settings;
  const std::string no_cache = environment("METAWEAVE_NO_CACHE");
  if (!no_cache.empty() && no_cache != "0") return settings;
  if (const std::string folder = environment("METAWEAVE_CACHE"); !folder.empty())
    settings.store_folder = folder;
  else
    settings.store_folder = default_store_folder();
  return settings;
}
}  // namespace

std::optional<std::filesystem::path> default_store_folder() {
  if (const std::string cache = environment("XDG_CACHE_HOME"); !cache.empty() && cache[0] == '/')
    return std::filesystem::path(cache) / "metaweave";
  if (const std::string home = environment("HOME"); !home.empty())
    return std::filesystem::path(home) / ".cache" / "metaweave";
  return std::nullopt;
}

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
