#pragma once
// The words a run's end uses about its pages: how far a list has come, and the notices of pages
// laid out unlike the site's usual page.

#include <string>
#include <vector>

#include "app/runs/counted.h"
#include "app/runs/run_host.h"
#include "clients/core/page_source.h"

namespace metaweave {

/// One line per accession among the pages laid out otherwise, in the order first met: what
/// differed and which files' rows may be misplaced ("HMDB0000002: 4 tables, not 8: its rows in
/// AConcsData_ids.csv and NConcsData_ids.csv may be misplaced").
std::vector<std::string> layout_notices(const std::vector<UnreadablePage>& pages);

/// The pages among `pages` that the result lacks: not read after their tries, and not the
/// site's answer that it holds no such entry.
std::vector<UnreadablePage> gaps_among(const std::vector<UnreadablePage>& pages);

}  // namespace metaweave
