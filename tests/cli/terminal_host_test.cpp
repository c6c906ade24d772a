// The terminal host: a long list of pages shows as it comes in, in the bar's line on a terminal
// and now and then in a log; the run's own status comes back once the list is in.
#include "app/cli/terminal_host.h"

#include <gtest/gtest.h>

#include <sstream>

namespace metaweave::cli {
namespace {

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(TerminalHostPages, ALogGetsALineAtEveryTenthOfTheListNotOnePerPage) {
  std::ostringstream out, err;
  TerminalHost host(out, err, false, std::nullopt, std::nullopt);
  host.status("Loading");
  host.progress(3);
  for (std::size_t done = 0; done <= 1000; ++done)
    host.reading({done, 1000, std::chrono::seconds(1000 - done), 3 + int(done * 2 / 1000)});
  host.progress(5);
  const std::string log = err.str();
  EXPECT_LE(count(log, "Loading: "), 12u) << log;
  EXPECT_NE(log.find("[  3%] Loading: 0 of 1,000 pages, about 17 min left\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("[  4%] Loading: 500 of 1,000 pages, about 9 min left\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("Loading: 1,000 of 1,000 pages\n"), std::string::npos) << log;
  // The run's own status stands again with its next value.
  EXPECT_EQ(log.substr(log.size() - 15), "[  5%] Loading\n");
}

TEST(TerminalHostPages, ARunThatSetsItsValueAfterEachPageAddsNoLineAndKeepsTheCount) {
  for (const bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "terminal" : "log");
    std::ostringstream out, err;
    TerminalHost host(out, err, interactive, std::nullopt, std::nullopt);
    host.status("Loading");
    host.progress(20);
    for (std::size_t done = 0; done <= 1000; ++done) {
      host.reading({done, 1000, std::chrono::seconds(1000 - done), 20});
      if (done) host.progress(30);  // the chart runs' value after each entry page
    }
    const std::string shown = err.str();
    // The run's own status is drawn once, for its new value, not once per page.
    EXPECT_EQ(count(shown, interactive ? "30%  Loading\r" : "30%] Loading\n"), 1u);
    if (!interactive) {
      EXPECT_LE(count(shown, "Loading: "), 12u) << shown;
    }
    // The count comes back with the next page and stays while the run repeats its value.
    EXPECT_NE(shown.find("30%" + std::string(interactive ? "  " : "] ") + "Loading: 100 of 1,000"),
              std::string::npos);
  }
}

TEST(TerminalHostPages, ALogGetsNoLineThatOnlySaysAgainWhatTheLineBeforeSaid) {
  std::ostringstream out, err;
  TerminalHost host(out, err, false, std::nullopt, std::nullopt);
  host.status("Loading");
  host.status("Loading");
  host.progress(10);
  host.status("Loading");
  host.note("BioSloc.png: 4 of 4 accessions");
  host.status("Loading");  // after another line, it says where the run stands again
  EXPECT_EQ(err.str(),
            "[  0%] Loading\n[ 10%] Loading\nmetaweave-cli: BioSloc.png: 4 of 4 accessions\n"
            "[ 10%] Loading\n");
}

TEST(TerminalHostPages, ATerminalRedrawsTheBarsLineInPlace) {
  std::ostringstream out, err;
  TerminalHost host(out, err, true, std::nullopt, std::nullopt);
  host.progress(3);
  for (std::size_t done = 0; done <= 4; ++done) host.reading({done, 4, std::nullopt, 3});
  const std::string line = err.str();
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_EQ(count(line, "\r\033[K"), 6u);
  EXPECT_NE(line.find("Loading: 2 of 4 pages"), std::string::npos);
}

}  // namespace
}  // namespace metaweave::cli
