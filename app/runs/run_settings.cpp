/*
 * Builds run settings from the environment and lets a scope install settings for its own thread.
 * ScopedRunSettings points a thread-local pointer at its copy and restores the previous pointer on
 * destruction, so scopes nest. settings_in_scope reads the innermost scope, or the environment
 * when no scope is set.
 */
#include "app/runs/run_settings.h"

#include <cstdlib>
#include <string>

namespace metaweave {

namespace {
thread_local const RunSettings* in_scope = nullptr;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

RunSettings settings_from_environment() {
  RunSettings settings;
  settings.sites = sites_from_environment();
  const std::string no_cache = environment("METAWEAVE_NO_CACHE");
  // Any non-empty value other than "0" leaves store_folder unset, so no store is kept across runs.
  if (!no_cache.empty() && no_cache != "0") return settings;
  if (const std::string folder = environment("METAWEAVE_CACHE"); !folder.empty())
    settings.store_folder = folder;
  else
    settings.store_folder = default_store_folder();
  return settings;
}

std::optional<std::filesystem::path> default_store_folder() {
  // XDG_CACHE_HOME is used only when it is an absolute path; otherwise the home directory is used.
  if (const std::string cache = environment("XDG_CACHE_HOME"); !cache.empty() && cache[0] == '/')
    return std::filesystem::path(cache) / "metaweave";
  if (const std::string home = environment("HOME"); !home.empty())
    return std::filesystem::path(home) / ".cache" / "metaweave";
  return std::nullopt;
}

RunSettings settings_in_scope() {
  RunSettings settings = in_scope ? *in_scope : settings_from_environment();
  settings.sites = current_sites();  // a ScopedSites installed inside the settings holds
  return settings;
}

ScopedRunSettings::ScopedRunSettings(RunSettings settings)
    : settings_(std::move(settings)), sites_(settings_.sites), previous_(in_scope) {
  settings_.sites = current_sites();  // as installed: trailing slashes dropped
  in_scope = &settings_;
}

ScopedRunSettings::~ScopedRunSettings() {
  in_scope = previous_;
}

}  // namespace metaweave
