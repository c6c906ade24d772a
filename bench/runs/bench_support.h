#pragma once
// What the run benchmarks share: a host that prints only failures and notes, and a sample site
// holding one entry page per accession, each naming its own accession.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "app/runs/run_host.h"
#include "clients/core/page_source.h"

namespace metaweave::bench {

// Prints nothing; answers the chooser with the IDs file and the form with `answers`.
struct QuietHost : metaweave::RunHost {
  std::string folder, ids;
  metaweave::Form answers;
  void status(std::string) override {}
  void progress(int) override {}
  void message(metaweave::Box, std::string, std::string) override {}
  std::optional<std::string> choose_file() override { return ids; }
  std::optional<std::string> output_folder() override { return folder; }
  void failed(std::string description) override { std::cerr << description << "\n"; }
  metaweave::Form form() override { return answers; }
  void note(std::string text) override { std::cerr << text << "\n"; }
  void reading(const metaweave::PagesProgress&) override {}
  void notices(const std::vector<std::string>&) override {}
  void gaps(const std::vector<metaweave::UnreadablePage>& pages) override {
    std::cerr << pages.size() << " pages could not be read\n";
  }
  void page_unreadable(const metaweave::UnreadablePage& page) override {
    std::cerr << metaweave::describe(page) << "\n";
  }
};

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

/// Writes `count` HMDB entry pages (HMDB0001000, HMDB0001001, …) into `fixtures`, each a copy
/// of `page_file` naming its own accession; returns the text of an IDs file listing them.
inline std::string write_entry_pages(const std::filesystem::path& fixtures,
                                     const std::string& page_file, int count) {
  std::ifstream in(page_file, std::ios::binary);
  std::stringstream page;
  page << in.rdbuf();
  // The accession the page is about: the one it names most often.
  std::map<std::string, int> named;
  const std::string text = page.str();
  for (std::size_t at = text.find("HMDB"); at != std::string::npos; at = text.find("HMDB", at + 1))
    if (at + 11 <= text.size() &&
        std::all_of(text.begin() + at + 4, text.begin() + at + 11, ::isdigit))
      ++named[text.substr(at, 11)];
  std::string own = "HMDB0000122";
  for (const auto& [id, n] : named)
    if (n > named[own]) own = id;
  std::filesystem::create_directories(fixtures / "hmdb/metabolites");
  std::string ids = "IDs_HMDB\n";
  for (int i = 0; i < count; ++i) {
    char id[16];
    std::snprintf(id, sizeof id, "HMDB%07d", 1000 + i);
    std::ofstream(fixtures / ("hmdb/metabolites/" + std::string(id) + ".html"))
        << replace_all(text, own, id);
    ids += std::string(id) + "\n";
  }
  return ids;
}

}  // namespace metaweave::bench
