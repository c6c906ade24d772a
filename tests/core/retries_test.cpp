// Polite fetching over loopback: which failures are tried again and how often, Retry-After,
// revalidation, and the pacing of one host.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "clients/core/error.h"
#include "clients/core/http.h"
#include "tests/support/sample_sites_test.h"

namespace metaweave {
namespace {

using sample_sites::Failure;

class Retries : public testing::SampleSitesTest {
 protected:
  const std::string path = "/hmdb/metabolites/HMDB0000122";
  std::string url() const { return sites.base() + path; }
};

TEST_F(Retries, EachFailureIsTriedAgainAsOftenAsItDeserves) {
  HttpSettings settings = http_settings();
  settings.stall_timeout = std::chrono::seconds(1);
  set_http_settings(settings);
  struct Case {
    const char* name;
    Failure failure;
    std::size_t requests;  // what the server saw
    long status;           // of the failure at the end; 0: the page came
  };
  const Case cases[] = {
      {"503 twice, then the page", {.status = 503, .times = 2}, 3, 0},
      {"429 with Retry-After, then the page",
       {.status = 429, .retry_after = "1", .times = 1},
       2,
       0},
      {"Retry-After longer than we wait", {.status = 429, .retry_after = "3600"}, 1, 429},
      {"500, 502, 504 and 408 alike", {.status = 502, .times = 1}, 2, 0},
      {"503 for ever: four tries", {.status = 503}, 4, 503},
      {"404 is the site's answer", {.status = 404}, 1, 404},
      {"410 too", {.status = 410}, 1, 410},
      {"403 from another site than KEGG", {.status = 403}, 1, 403},
      {"a reset before the body", {.reset = true, .times = 1}, 2, 0},
      {"a body cut short, twice", {.truncate = true, .times = 2}, 3, 0},
      {"a stall longer than the stall time-out",
       {.delay = std::chrono::seconds(3), .times = 1},
       2,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sites.clear_requests();
    sites.clear_failures();
    sites.fail(path, c.failure);
    try {
      Fetched fetched = fetch(url());
      EXPECT_EQ(c.status, 0);
      EXPECT_EQ(fetched.response.status, 200);
      EXPECT_NE(fetched.response.body.find("HMDB0000122"), std::string::npos);
      EXPECT_EQ(fetched.tries, static_cast<int>(c.requests));
    } catch (const FetchError& e) {
      EXPECT_EQ(e.http_status(), c.status) << e.what();
      EXPECT_EQ(e.tries(), static_cast<int>(c.requests));
    }
    EXPECT_EQ(sites.requests().size(), c.requests);
  }
}

TEST_F(Retries, ARequestEndsAtItsDeadlinesWhateverTheServerSends) {
  HttpSettings settings = http_settings();
  settings.low_speed_bytes = 1;  // a byte every 200 ms is not slow enough to fail on its own
  settings.request_deadline = std::chrono::milliseconds(600);
  settings.url_deadline = std::chrono::milliseconds(1500);
  settings.backoff = std::chrono::milliseconds(400);
  set_http_settings(settings);
  sites.fail(path, {.drip = true});
  try {
    fetch(url());
    ADD_FAILURE() << "a page that never ends was read";
  } catch (const FetchError& e) {
    EXPECT_EQ(e.cause(), FetchError::Cause::Connection) << e.what();
    // Tries of 0.6 s with waits of 0.4 s and more: the URL's 1.5 s leave room for two.
    EXPECT_LE(e.tries(), 3) << e.what();
  }
  EXPECT_LE(sites.requests().size(), 3u);
}

TEST_F(Retries, RetryAfterIsWaitedFor) {
  sites.fail(path, {.status = 503, .retry_after = "1", .times = 1});
  fetch(url());
  const auto times = sites.request_times();
  ASSERT_EQ(times.size(), 2u);
  EXPECT_GE(times[1] - times[0], std::chrono::milliseconds(950));
}

TEST_F(Retries, TheKeggServiceIsAskedOnceMoreAfterA403) {
  const std::string kegg = "/kegg/get/cpd:C00031";
  sites.fail(kegg, {.status = 403});
  EXPECT_THROW(fetch(sites.base() + kegg), FetchError);
  EXPECT_EQ(sites.requests().size(), 2u);
}

TEST_F(Retries, ACopyStillCurrentIsConfirmedNotSentAgain) {
  sites.fail(path, {.etag = "\"v1\""});
  Fetched first = fetch(url());
  EXPECT_EQ(first.response.etag, "\"v1\"");
  Fetched again = fetch(url(), {.etag = "\"v1\""});
  EXPECT_EQ(again.response.status, 304);
  EXPECT_TRUE(again.response.body.empty());
  EXPECT_EQ(fetch(url(), {.etag = "\"v0\""}).response.status, 200);
}

TEST_F(Retries, OneHostIsPacedAcrossThreads) {
  Sites paced = current_sites();
  paced.rates.hmdb = 20;  // one request every 50 ms
  use_sites(paced);
  auto ask = [&] {
    for (int i = 0; i < 10; ++i) fetch(url());
  };
  std::thread a(ask), b(ask);
  a.join();
  b.join();
  const auto times = sites.request_times();
  ASSERT_EQ(times.size(), 20u);
  // Judged from when the server saw them, with room for a busy machine's scheduler, which can
  // make one gap look short and the next long: twenty requests take about 19 × 50 ms, where
  // pacing each thread on its own would take half of that.
  EXPECT_GE(times.back() - times.front(), std::chrono::milliseconds(19 * 50 - 100));
}

TEST_F(Retries, AStoppedRequestGivesUpWaitingForAnotherThreadsRequestToItsHost) {
  HttpSettings settings = http_settings();
  settings.low_speed_bytes = 1;  // a byte every 200 ms: the other request holds the host
  set_http_settings(settings);
  sites.fail(path, {.drip = true});
  std::atomic<bool> stop_other{false}, stop_this{false};
  std::thread other([&] {
    const ScopedRequestStop stop(stop_other);
    EXPECT_THROW(fetch(url()), FetchError);
  });
  while (sites.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  auto waiting = std::async(std::launch::async, [&] {
    const ScopedRequestStop stop(stop_this);
    try {
      fetch(sites.base() + "/hmdb/metabolites/HMDB0000064");
      return std::string("read");
    } catch (const FetchError& e) {
      return std::string(e.what());
    }
  });
  // Time to come to its wait for the host; were it stopped sooner, it would never wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  stop_this = true;
  // A bound for a fault that would otherwise hang the test: the other request never ends.
  const bool gave_up = waiting.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  stop_other = true;
  other.join();
  ASSERT_TRUE(gave_up) << "the stopped request waited for the other's";
  EXPECT_NE(waiting.get().find("stopped"), std::string::npos);
  EXPECT_EQ(sites.requests(), std::vector<std::string>{path});
}

}  // namespace
}  // namespace metaweave
