/*
 * Builds a run's record as hand-written JSON text and writes it to a file. quoted escapes strings
 * and iso_time formats UTC times to the second. record_json writes the fixed fields, then one
 * object per page request, then counts of pages by source, then one entry per listed accession
 * with its fate from accession_fates. Addresses in the whole text are masked before it is
 * returned. write_record writes that text through AtomicFile and commits it.
 */
#include "app/runs/run_record.h"

#include <ctime>
#include <map>

#include "app/runs/fates.h"
#include "clients/core/address_mask.h"
#include "clients/core/atomic_file.h"
#include "clients/core/version.h"

namespace metaweave {

namespace {

std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Bytes are read as unsigned, so those at 0x80 and above pass through unchanged; only quotes,
  // backslashes and control characters are escaped.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string iso_time(std::chrono::system_clock::time_point when) {
  // to_time_t drops fractions of a second, so times are written to whole seconds in UTC.
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

std::string record_json(const RunRecord& record) {
  std::string out = "{\n";
  out += "  \"program\": \"Metaweave\",\n";
  out += "  \"version\": " + quoted(kVersion) + ",\n";
  out += "  \"run\": " + quoted(record.run) + ",\n";
  out += "  \"invocation\": " + quoted(record.invocation) + ",\n";
  out += "  \"started\": " + quoted(iso_time(record.started)) + ",\n";
  out += "  \"ended\": " + quoted(iso_time(record.ended)) + ",\n";
  out += "  \"outcome\": " + quoted(record.outcome) + ",\n";
  out += "  \"requests\": [";
  for (std::size_t i = 0; i < record.requests.size(); ++i) {
    const PageRequest& r = record.requests[i];
    // The first element starts on a new line, and each later one is preceded by a comma.
    out += i ? ",\n    " : "\n    ";
    out += "{\"url\": " + quoted(r.url) + ", \"status\": " + std::to_string(r.status) +
           ", \"bytes\": " + std::to_string(r.bytes) +
           ", \"milliseconds\": " + std::to_string(r.elapsed.count()) +
           ", \"tries\": " + std::to_string(r.tries) + ", \"source\": \"" +
           (r.from_store ? "store" : "network") + "\"";
    if (r.fetched) out += ", \"fetched\": " + quoted(iso_time(*r.fetched));
    if (!r.failure.empty()) out += ", \"failure\": " + quoted(r.failure);
    out += "}";
  }
  // An empty list closes on the same line as "[]".
  out += record.requests.empty() ? "],\n" : "\n  ],\n";
  std::size_t from_network = 0, from_store = 0;
  // Each request is counted once, either from the store or from the network.
  for (const PageRequest& r : record.requests) (r.from_store ? from_store : from_network) += 1;
  out += "  \"pages\": {\"from_network\": " + std::to_string(from_network) +
         ", \"from_store\": " + std::to_string(from_store) + "},\n";

  // Each listed accession's fate, as the run's end tells it; the record keeps its own words.
  std::map<std::string, AccessionFate> fates;
  // If an accession appears twice, emplace keeps its first fate.
  for (AccessionFate& f : accession_fates(record.accessions, record.unreadable))
    fates.emplace(f.accession, std::move(f));
  out += "  \"accessions\": [";
  for (std::size_t i = 0; i < record.accessions.size(); ++i) {
    const std::string& accession = record.accessions[i];
    out += i ? ",\n    " : "\n    ";
    out += "{\"accession\": " + quoted(accession);
    auto it = fates.find(accession);
    // An accession with no fate entry is written as read.
    if (it == fates.end() || it->second.fate == Fate::Read) {
      out += ", \"fate\": \"read\"}";
      continue;
    }
    const AccessionFate& f = it->second;
    out += std::string(", \"fate\": \"") +
           (f.fate == Fate::Layout     ? "read, laid out otherwise"
            : f.fate == Fate::NotFound ? "not found"
                                       : "unreadable") +
           "\", \"status\": " + std::to_string(f.http_status) +
           ", \"reason\": " + quoted(f.reason) + "}";
  }
  out += record.accessions.empty() ? "]\n" : "\n  ]\n";
  // A record is kept and shared: no login in a site's address may be in it.
  return masked_addresses(out + "}\n");
}

void write_record(const RunRecord& record, const std::filesystem::path& path) {
  AtomicFile file(path);
  file.write(record_json(record));
  file.commit();
}

}  // namespace metaweave
