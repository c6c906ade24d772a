#pragma once
// The columns of an IDs file, one per database: each run, dialog and command that reads an
// IDs file names its column from here.

namespace metaweave {

inline constexpr const char* kHmdbIdsColumn = "IDs_HMDB";
inline constexpr const char* kLmdbIdsColumn = "IDs_LMDB";
inline constexpr const char* kYmdbIdsColumn = "IDs_YMDB";
inline constexpr const char* kT3dbIdsColumn = "IDs_T3DB";
inline constexpr const char* kRespectIdsColumn = "IDs_respectDB";
/// The column of the runs over all four metabolome databases.
inline constexpr const char* kAllIdsColumn = "IDs";

}  // namespace metaweave
