// metaweave-sample-sites: serves the sample sites until stopped, so that the program can run
// against them (point the METAWEAVE_*_SITE settings at the printed addresses).

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sample_sites/sample_sites.h"

namespace {
// Written only by on_signal and read by the main loop; a volatile sig_atomic_t is the type a
// signal handler may set.
volatile std::sig_atomic_t stop_requested = 0;
void on_signal(int) {
  stop_requested = 1;
}
}  // namespace

int main(int argc, char** argv) {
  // Unlike the Options default, connections are kept alive; fixtures and port keep their defaults,
  // and port 0 asks for a free port.
  metaweave::sample_sites::Server::Options options{.keep_alive = true};
  int delay_ms = 0;
  std::string log_file;
  std::vector<std::pair<std::string, int>> failing;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--fixtures" && i + 1 < argc) {
      options.fixtures = argv[++i];
    } else if (arg == "--log" && i + 1 < argc) {
      log_file = argv[++i];
    } else if (arg == "--delay" && i + 1 < argc) {
      // atoi gives 0 for text that is not a number, which means no delay.
      delay_ms = std::atoi(argv[++i]);
    } else if (arg == "--fail" && i + 1 < argc) {
      const std::string rule = argv[++i];
      // rfind splits at the last "=", so a path that holds "=" keeps it: "/a?x=1=503" is the path
      // "/a?x=1" with status 503. eq == 0 rejects an empty path.
      const auto eq = rule.rfind('=');
      if (eq == std::string::npos || eq == 0) {
        std::cerr << "--fail takes PATH=STATUS, not " << rule << "\n";
        return 2;
      }
      // A status that is not a number becomes 0, and a Failure with status 0 serves the path
      // normally.
      failing.emplace_back(rule.substr(0, eq), std::atoi(rule.c_str() + eq + 1));
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "usage: metaweave-sample-sites [--fixtures DIR] [--delay MS] "
                   "[--fail PATH=STATUS ...] [--log FILE]\n"
                   "Serves the sample metabolome sites on a free loopback port until stopped;\n"
                   "--delay answers every request after MS milliseconds (a distant server);\n"
                   "--log writes each request, as \"path?query\", to a line of FILE as it\n"
                   "comes in;\n"
                   "--fail answers every request for PATH (/hmdb/metabolites/HMDB0000064)\n"
                   "with the HTTP status STATUS (503).\n";
      return 0;
    } else {
      std::cerr << "unknown argument: " << arg << "\n";
      return 2;
    }
  }
  // The handlers only set the flag; the loop below sees it within 100 ms, and leaving main
  // destroys sites, which stops the server.
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  metaweave::sample_sites::Server sites(options);
  sites.delay_every_request(std::chrono::milliseconds(delay_ms));
  // times stays 0, so every request for the path fails, not only the first ones.
  for (const auto& [path, status] : failing) sites.fail(path, {.status = status});
  const auto s = sites.sites();
  std::cout << sites.base() << "\n"
            << "METAWEAVE_HMDB_SITE=" << s.hmdb << "\n"
            << "METAWEAVE_LMDB_SITE=" << s.lmdb << "\n"
            << "METAWEAVE_YMDB_SITE=" << s.ymdb << "\n"
            << "METAWEAVE_T3DB_SITE=" << s.t3db << "\n"
            << "METAWEAVE_SMPDB_SITE=" << s.smpdb << "\n"
            << "METAWEAVE_KEGG_REST=" << s.kegg_rest << "\n"
            << "METAWEAVE_RESPECT_SITE=" << s.respect << std::endl;
  // The log is written as the requests come in (within a tenth of a second), so that a test
  // can tell that a request has reached the site and waits for its answer.
  std::ofstream log;
  // Append mode keeps the lines already in the file, and each new request goes after them.
  if (!log_file.empty()) log.open(log_file, std::ios::app);
  // requests() returns the whole log each time, so logged marks how many lines are already written
  // and only the newer ones are added.
  std::size_t logged = 0;
  while (!stop_requested) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!log.is_open()) continue;
    const std::vector<std::string> requests = sites.requests();
    for (; logged < requests.size(); ++logged) log << requests[logged] << "\n";
    log.flush();
  }
  return 0;
}
