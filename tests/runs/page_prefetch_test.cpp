// The pages fetched ahead of a run, over loopback: how a plan counts them (each once, the ones
// at hand already as done, a later plan's pages fetched for an earlier one as done too), that
// each is handed over once, as fetched, and that a host's pages taken in their order are
// fetched one after another in that order.
#include "app/runs/page_prefetch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "tests/support/sample_sites_test.h"

namespace metaweave {
namespace {

class PagePrefetchPlans : public testing::SampleSitesTest {
 protected:
  std::string url(const std::string& accession) const {
    return sites.sites().hmdb + "/metabolites/" + accession;
  }
  // Takes `accession`'s page, which must have been expected and not taken yet.
  void take(PagePrefetch& prefetch, const std::string& accession) {
    const auto page = prefetch.take(url(accession), [] {});
    ASSERT_TRUE(page) << accession;
    EXPECT_NE(page->body.find(accession), std::string::npos) << accession;
  }
};

TEST_F(PagePrefetchPlans, APlanCountsEachPageOnceAndThePagesAtHandAsDone) {
  PagePrefetch prefetch([](const std::string& url) { return fetch(url).response; });
  const std::set<std::string> at_hand = {url("HMDB0000005")};
  const auto had = [&](const std::string& u) { return at_hand.count(u) > 0; };

  prefetch.expect({url("HMDB0000122"), url("HMDB0000064"), url("HMDB0000122"), url("HMDB0000005"),
                   url("HMDB0000064")},
                  had);
  PlanCounts counts = prefetch.counts();
  EXPECT_EQ(counts.of, 3u);
  EXPECT_GE(counts.done, 1u);  // the page at hand
  take(prefetch, "HMDB0000122");
  take(prefetch, "HMDB0000064");
  EXPECT_FALSE(prefetch.take(url("HMDB0000122"), [] {}));  // handed over once
  counts = prefetch.counts();
  EXPECT_EQ(counts.done, 3u);
  EXPECT_EQ(counts.left, std::chrono::seconds(0));

  // The next plan: a page the last one fetched is done, a new one is not until it comes.
  prefetch.expect({url("HMDB0000064"), url("HMDB0000001"), url("HMDB0000001")}, had);
  counts = prefetch.counts();
  EXPECT_EQ(counts.of, 2u);
  EXPECT_GE(counts.done, 1u);
  take(prefetch, "HMDB0000001");
  EXPECT_EQ(prefetch.counts().done, 2u);
  EXPECT_EQ(sites.requests().size(), 3u);  // each page fetched once
}

// At a slow pace a host's turn is long: a page fetched ahead must not take it from the page the
// run waits for. Taken in the order expected, as a run takes them, the pages go one at a time,
// in that order, however soon the run asks for the first.
TEST_F(PagePrefetchPlans, AHostsPagesTakenInTheirOrderAreFetchedOneAtATimeInThatOrder) {
  const std::vector<std::string> accessions = {"HMDB0000122", "HMDB0000064", "HMDB0000005",
                                               "HMDB0000001", "HMDB0000002"};
  for (int round = 0; round < 20; ++round) {
    std::mutex mutex;
    std::vector<std::string> order;
    int in_flight = 0, most_in_flight = 0;
    PagePrefetch prefetch([&](const std::string& u) {
      {
        std::lock_guard lock(mutex);
        order.push_back(u);
        most_in_flight = std::max(most_in_flight, ++in_flight);
      }
      HttpResponse response = fetch(u).response;
      std::lock_guard lock(mutex);
      --in_flight;
      return response;
    });
    std::vector<std::string> urls;
    for (const std::string& a : accessions) urls.push_back(url(a));
    prefetch.expect(urls, [](const std::string&) { return false; });
    for (const std::string& a : accessions) take(prefetch, a);
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, urls) << "round " << round;
    EXPECT_EQ(most_in_flight, 1) << "round " << round;
  }
}

}  // namespace
}  // namespace metaweave
