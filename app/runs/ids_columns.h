#pragma once
// The columns of an IDs file, one per database: each run, dialog and command that reads an
// IDs file names its column from here.

#include <string_view>

namespace metaweave {

inline constexpr const char* kHmdbIdsColumn = "IDs_HMDB";
inline constexpr const char* kLmdbIdsColumn = "IDs_LMDB";
inline constexpr const char* kYmdbIdsColumn = "IDs_YMDB";
inline constexpr const char* kT3dbIdsColumn = "IDs_T3DB";
inline constexpr const char* kRespectIdsColumn = "IDs_respectDB";
/// The column of the runs over all four metabolome databases.
inline constexpr const char* kAllIdsColumn = "IDs";

/// The column of a database by the name the commands give it ("hmdb", "lmdb", "ymdb", "t3db",
/// "respect", and "all" for the four metabolome databases); nullptr for any other name.
constexpr const char* ids_column_of(std::string_view database) {
  if (database == "hmdb") return kHmdbIdsColumn;
  if (database == "lmdb") return kLmdbIdsColumn;
  if (database == "ymdb") return kYmdbIdsColumn;
  if (database == "t3db") return kT3dbIdsColumn;
  if (database == "respect") return kRespectIdsColumn;
  if (database == "all") return kAllIdsColumn;
  return nullptr;
}

}  // namespace metaweave
