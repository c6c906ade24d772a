#pragma once
// What every run test starts from: the recording host, temporary folders, the sample sites'
// fixture, and the boxes a finished run shows.

#include <map>
#include <string>
#include <vector>

#include "app/runs/task_frame.h"
#include "tests/support/recording_host.h"
#include "tests/support/sample_sites_test.h"
#include "tests/support/temp_dir.h"

namespace metaweave::run_tests {

using testing::files_in;
using testing::names_in;
using testing::read_text;
using testing::RecordingHost;
using testing::TempDir;

using Events = std::vector<std::string>;  // a recording host's events, in order
using Texts = std::vector<std::string>;
using Files = std::map<std::string, std::string>;  // a folder's files by name, with their text

inline const std::string kResult = std::string("box Result: ") + kResultText;
inline const std::string kNote = std::string("box Note: ") + kNoteText;

}  // namespace metaweave::run_tests
