#pragma once
// The run record: one JSON document of what a run did, for a paper's methods or a bug report.
// Program and version, the run and how it was asked for, its start and end, every page request
// (URL, status, bytes, milliseconds, tries, from the store or the network) and every accession's
// fate (read, not found, or unreadable after its tries).

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/runs/run_pages.h"

namespace metaweave {

struct RunRecord {
  std::string run;         // "SearchUsingID_HMDB"
  std::string invocation;  // how it was asked for
  std::string outcome;     // "done", "failed: …", "cancelled", "refused"
  std::chrono::system_clock::time_point started, ended;
  std::vector<std::string> accessions;  // as the IDs file listed them
  std::vector<PageRequest> requests;
  std::vector<UnreadablePage> unreadable;
};

/// The record as JSON text.
std::string record_json(const RunRecord& record);

/// Writes the record to `path`, whole.
void write_record(const RunRecord& record, const std::filesystem::path& path);

}  // namespace metaweave
