#include <iostream>

#include "app/cli/cli_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return metaweave::cli::run_cli(args, std::cout, std::cerr);
}
