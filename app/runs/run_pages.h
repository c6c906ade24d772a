#pragma once
// The page source of one run: every page the run's clients read comes through here. Within the
// run each distinct URL is fetched once (the pages are kept on disk, compressed, in the run's
// own store or in the store kept across runs), every request is logged for the run record, and
// every page the clients could not read is told to the run's host and kept, so that the run can
// name them.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/runs/page_prefetch.h"
#include "app/runs/run_host.h"
#include "app/runs/run_settings.h"
#include "clients/core/page_source.h"
#include "clients/core/page_store.h"

namespace metaweave {

/// One page asked for by the run, as it went.
struct PageRequest {
  std::string url;
  long status = 0;  // 0: no answer (a transport failure)
  std::size_t bytes = 0;
  std::chrono::milliseconds elapsed{0};
  int tries = 0;  // 0: served from the store without a request
  bool from_store = false;
  std::string failure;  // the failure's description, when it failed
  /// When the page's body was had from its site (for a page from the store: when it was kept).
  std::optional<std::chrono::system_clock::time_point> fetched = {};
};

class RunPages : public PageSource {
 public:
  RunPages(RunHost& host, const RunSettings& settings);

  HttpResponse get(const std::string& url) override;
  /// Kept in memory, within the budget, for the run's later reads of the same page.
  std::vector<ResultTable> tables(
      const std::string& url, bool first_row_header,
      const std::function<std::vector<ResultTable>(const HttpResponse&)>& parse) override;
  void download(const std::string& url, const std::filesystem::path& path) override;
  void absorbed(UnreadablePage page) override;
  /// The store kept across runs marks the page as refused (see PageStore::mark_refused); this
  /// run goes on reading it from there.
  void refused(const std::string& url) override;

  /// The pages the run will read next, in the order it will ask for them: fetched ahead, each
  /// host side by side at its own pace, and counted by plan_counts().
  void expect(const std::vector<std::string>& urls);
  PlanCounts plan_counts() const;
  /// Called on the run's thread as the pages expected come in, and about twice a second while
  /// the run waits for one.
  void on_plan_progress(std::function<void()> tell) { tell_progress_ = std::move(tell); }
  /// The output file that the run reads pages for now, named with what it absorbs.
  void reading_for(std::string file);

  /// The pages absorbed so far, each once, in the order they were first: those that could not
  /// be read and those laid out otherwise.
  std::vector<UnreadablePage> unreadable() const;
  /// Every page asked for, in order: one entry per network request or store hit.
  std::vector<PageRequest> requests() const;
  /// How many distinct pages the run has had so far, from the sites or the store.
  std::size_t pages_had() const;
  /// Whether the pages had are kept for later runs (a store kept across runs).
  bool keeps_pages() const { return kept_across_runs_; }
  /// When pages were asked for and not one could be had because the site could not be reached
  /// (no answer at all: a wrong address, no network), the first such failure; else nothing.
  std::optional<std::string> nothing_reached() const;

 private:
  HttpResponse obtain(const std::string& url);
  HttpResponse from_network(const std::string& url, const std::optional<StoredPage>& stale);
  void log(PageRequest request);
  void keep_in_memory(const std::string& url, const HttpResponse& response);
  PageStore& run_only_store();

  RunHost& host_;
  std::chrono::seconds max_age_;
  bool kept_across_runs_;
  bool reuse_;
  bool fetch_ahead_;
  bool offline_;
  std::unique_ptr<PageStore> store_;
  // Pages the store kept across runs must not hold (answered "no-store"), kept for this run
  // alone; made when first needed.
  std::unique_ptr<TemporaryPageStore> run_only_;
  // Pages whose reader refused them in this run: marked in the store kept across runs, where
  // they look stale to later runs but are still this run's copy.
  std::set<std::string> refused_;
  mutable std::mutex mutex_;
  std::map<std::string, std::chrono::system_clock::time_point> fetched_at_;
  std::string reading_for_;
  std::function<void()> tell_progress_;
  std::map<std::string, FetchError> failed_;  // within a run, a failed page is not asked again
  // The first pages of the run, kept in memory too, up to a budget: sections read the pages in
  // turn, one pass per section, so the pages kept first are the ones worth keeping (a cache
  // that let the oldest go would lose every page before its next pass).
  std::map<std::string, HttpResponse> in_memory_;
  std::size_t in_memory_bytes_ = 0;
  // The tables read from the first pages, by URL and header rule, under a budget of their own;
  // those of later pages as files of their own, since reading them back costs a fraction of
  // parsing the page again.
  using TablesKey = std::pair<std::string, bool>;
  std::optional<std::vector<ResultTable>> kept_tables(const TablesKey& key);
  void keep_tables(const TablesKey& key, const std::vector<ResultTable>& tables);
  std::size_t tables_budget_;
  std::map<TablesKey, std::vector<ResultTable>> tables_;
  std::size_t tables_bytes_ = 0;
  std::unique_ptr<TemporaryPageStore> tables_store_;  // made when first needed
  std::set<TablesKey> tables_on_disk_;
  std::vector<UnreadablePage> unreadable_;
  // What unreadable_ names, to find a page named already without a pass over them all: a
  // list of a hundred thousand accessions may have as many pages named in each section.
  std::set<std::pair<std::string, std::string>> absorbed_pages_;                   // url, accession
  std::set<std::tuple<std::string, std::string, std::string>> absorbed_for_file_;  // and file
  std::vector<PageRequest> requests_;
  // Last: it goes first, so that its threads stop before what they call into.
  std::unique_ptr<PagePrefetch> prefetch_;
};

}  // namespace metaweave
