/*
 * Turns what a run's pages went through into the words shown at its end: a progress line for a
 * list being loaded, one notice per accession whose page was laid out otherwise, and the
 * unreadable pages that leave gaps. time_left and listed are local helpers that build parts of
 * these sentences. layout_notices groups pages by accession, keeping the order in which each was
 * first met. gaps_among keeps only the unreadable pages for which not_held is false.
 */
#include "app/runs/run_notices.h"

#include <algorithm>
#include <map>

#include "app/runs/fates.h"

namespace metaweave {

namespace {

std::string time_left(std::chrono::seconds left) {
  const long long s = left.count();
  // Under a minute the seconds are shown, never fewer than one, so 0 s reads "about 1 s left".
  if (s < 60) return "about " + std::to_string(std::max(1LL, s)) + " s left";
  // Rounds up to whole minutes: 61 s gives 2 min, and 3599 s gives 60, which then reads "about 1 h
  // 0 min left".
  const long long minutes = (s + 59) / 60;
  if (minutes < 60) return "about " + std::to_string(minutes) + " min left";
  return "about " + std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) +
         " min left";
}

std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return text;
}

}  // namespace

std::string describe(const PagesProgress& progress) {
  std::string text = "Loading: " + counted(progress.done) + " of " + counted(progress.of) +
                     (progress.of == 1 ? " page" : " pages");
  // The time estimate is added only while pages remain and an estimate exists.
  if (progress.done < progress.of && progress.left) text += ", " + time_left(*progress.left);
  return text;
}

std::vector<std::string> layout_notices(const std::vector<UnreadablePage>& pages) {
  struct Notice {
    std::string what;
    std::size_t found = 0, wanted = 0;
    std::vector<std::string> files;
  };
  std::vector<std::string> order;
  std::map<std::string, Notice> by_accession;
  for (const UnreadablePage& page : pages) {
    if (page.trouble != PageTrouble::Layout) continue;
    // A page without an accession is grouped under its URL instead.
    const std::string key = page.accession.empty() ? page.url : page.accession;
    auto [it, first] = by_accession.try_emplace(key);
    if (first) order.push_back(key);
    Notice& notice = it->second;
    // The counts come from the page that wanted the most tables, so wanted 8 wins over wanted 4;
    // on a tie the earlier page's counts stay.
    if (page.tables_wanted > notice.wanted) {
      notice.found = page.tables_found;
      notice.wanted = page.tables_wanted;
    }
    if (notice.what.empty()) notice.what = page.reason;
    // Files are kept without duplicates, in the order first met; a page with no file adds none.
    if (!page.file.empty() &&
        std::find(notice.files.begin(), notice.files.end(), page.file) == notice.files.end())
      notice.files.push_back(page.file);
  }
  std::vector<std::string> lines;
  for (const std::string& key : order) {
    const Notice& notice = by_accession.at(key);
    std::string line = key + ": ";
    // A wanted count of zero means no table counts were given, so the first non-empty reason is
    // shown instead.
    line += notice.wanted
                ? std::to_string(notice.found) + " tables, not " + std::to_string(notice.wanted)
                : notice.what;
    if (!notice.files.empty())
      line += ": its rows in " + listed(notice.files) + " may be misplaced";
    lines.push_back(line);
  }
  return lines;
}

std::vector<UnreadablePage> gaps_among(const std::vector<UnreadablePage>& pages) {
  std::vector<UnreadablePage> gaps;
  for (const UnreadablePage& page : pages)
    if (page.trouble == PageTrouble::Unreadable && !not_held(page)) gaps.push_back(page);
  return gaps;
}

}  // namespace metaweave
