#pragma once
// The output folder: one value for the whole program, written by the UI thread (File > "Save
// Result In..."), read by runs on their worker threads.

#include <optional>
#include <string>

namespace metaweave::gui {

/// The folder chosen, or nothing. A run reads it once, at its start.
std::optional<std::string> output_folder();
/// Sets the folder; an empty path leaves no folder chosen.
void set_output_folder(const std::string& path);

}  // namespace metaweave::gui
