#pragma once
// Runs metaweave-cli in-process and keeps what it printed.

#include <sstream>
#include <string>
#include <vector>

#include "app/cli/cli_app.h"

namespace metaweave::cli {

struct CliResult {
  int code;
  std::string out, err;
};

inline CliResult run(std::vector<std::string> args) {
  std::ostringstream out, err;
  int code = run_cli(args, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace metaweave::cli
