// The pages fetched ahead of a run, over loopback: how a plan counts them (each once, the ones
// at hand already as done, a later plan's pages fetched for an earlier one as done too), and
// that each is handed over once, as fetched.
#include "app/runs/page_prefetch.h"

#include <gtest/gtest.h>

#include <set>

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

}  // namespace
}  // namespace metaweave
