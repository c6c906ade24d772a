#pragma once
// The program's data folder: its pictures (logo/), the demo's IDs file (demo/ids.csv) and the
// sample sites' pages (sample_sites/fixtures/), found from where the program is, not from a
// path compiled in.

#include <filesystem>
#include <optional>

namespace metaweave {

/// A file or folder of the program's data, by its path inside the data folder. Where
/// METAWEAVE_DATA_DIR is set, that folder is the only place looked in. Otherwise the first of:
/// share/metaweave as installed beside the executable's folder (PREFIX/bin/../share/metaweave);
/// the build folder's share/metaweave, one or two folders above the executable's; the working
/// directory. Nothing when none holds it.
std::optional<std::filesystem::path> find_data(const std::filesystem::path& relative);

/// Where `relative` is, or would be: what find_data finds; else its place in the set data
/// folder; else `relative` itself, from the working directory.
std::filesystem::path data_path(const std::filesystem::path& relative);

}  // namespace metaweave
