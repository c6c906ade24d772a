#pragma once
// The lists of a page's labelled rows: a row whose header cell names it ("Biospecimen
// Locations") and whose value cell holds a list, item by item, as the page lists them. The
// tables of a page join a list's items into one text ("Blood Breast Milk Cerebrospinal Fluid
// (CSF)"), whose many-word items cannot be split back.

#include <string>
#include <utility>
#include <vector>

#include "clients/core/http.h"

namespace metaweave {

/// Each row of `answer`'s tables whose first cell is a header cell and whose next cell holds
/// list items (<li>), in page order: the header's text and the items' texts (white space
/// collapsed as a table's cells are), empty items left out.
std::vector<std::pair<std::string, std::vector<std::string>>> labelled_lists(
    const HttpResponse& answer);

/// The same, of the rows labelled one of `labels` alone: only the rows around each place the
/// page names a label are read, not the whole page (an entry page is megabytes).
std::vector<std::pair<std::string, std::vector<std::string>>> labelled_lists(
    const HttpResponse& answer, const std::vector<std::string>& labels);

}  // namespace metaweave
