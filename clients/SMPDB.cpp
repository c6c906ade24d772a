/*
 * Talks to SMPDB by composing site addresses, fetching them and reading the answers. search_url
 * and export_url build the addresses and encode their values through encode_query. Each pathway
 * operation checks the id with check_pathway_id before any request. get_pathway_name cuts the
 * <cached-name> text out of the PWML export, and parse_BioPAX pairs that name with the
 * small-molecule names of a BioPAX document. smpdb_download_image saves most exports directly.
 * When an SVG is expected, it downloads into a staging file beside the target, checks the file's
 * start with begins_as_svg, and then either renames it into place or removes it.
 */
#include "clients/SMPDB.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "clients/biopax.h"
#include "clients/core/atomic_file.h"
#include "clients/core/error.h"
#include "clients/core/html_tables.h"
#include "clients/core/page_source.h"
#include "clients/core/query.h"
#include "clients/core/sites.h"
#include "clients/core/text.h"
#include "clients/smpdb_search.h"

namespace metaweave::SMPDB {

namespace {

void check_pathway_id(const std::string& smpdb_id) {
  if (!is_pathway_id(smpdb_id))
    throw ArgumentError("\"" + smpdb_id + "\" is not an SMPDB pathway id (SMP and 7 digits)");
}

// One query value as encode_query writes it: letters, digits and "_.-~" as they are, the blank
// as "+", every other byte as "%XX".
std::string encoded_value(const std::string& value) {
  // encode_query gives "v=…", and substr(2) drops the "v=", so "Drug Action" gives "Drug+Action".
  return encode_query({{"v", value}}).substr(2);
}

// The subject filter: its "+" is the query string's blank and goes out as it is; the words
// between are encoded.
std::string encoded_filter(const std::string& filter_by) {
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const auto plus = filter_by.find('+', from);
    // On the last piece plus is npos, so the substr length runs past the end and takes the rest.
    // "Drug+Metabolism" gives "Drug" + "+" + "Metabolism".
    out += encoded_value(filter_by.substr(from, plus - from));
    if (plus == std::string::npos) return out;
    out += '+';
    from = plus + 1;
  }
}

bool ends_with(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool starts_with_nocase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(start[i])))
      return false;
  return true;
}

// Whether a document begins as an SVG image: after a byte-order mark, blanks, the XML
// declaration, processing instructions, comments and a document type, its first element is
// <svg> (or a prefixed <x:svg>).
bool begins_as_svg(std::string_view head) {
  // Skips a UTF-8 byte-order mark.
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  for (;;) {
    const auto first = head.find_first_not_of(" \t\r\n");
    // An empty or all-blank head is not SVG.
    if (first == std::string_view::npos) return false;
    head.remove_prefix(first);
    std::string_view close;
    if (head.substr(0, 2) == "<?")
      close = "?>";
    else if (head.substr(0, 4) == "<!--")
      close = "-->";
    else if (starts_with_nocase(head, "<!DOCTYPE")) {
      const auto subset = head.find('[');
      // A document type with an internal subset ends at "]>", but only when its '[' comes before
      // the first '>'. For example, "<!DOCTYPE svg [ <!ENTITY x 'y'> ]>" ends at "]>".
      close = subset != std::string_view::npos && subset < head.find('>') ? "]>" : ">";
    } else
      break;
    const auto end = head.find(close);
    // A construct left open within the head reads as not SVG, so a head cut off inside a long
    // comment fails too.
    if (end == std::string_view::npos) return false;
    head.remove_prefix(end + close.size());
  }
  if (head.empty() || head[0] != '<') return false;
  std::size_t name_end = 1;
  while (name_end < head.size() &&
         (std::isalnum(static_cast<unsigned char>(head[name_end])) || head[name_end] == ':' ||
          head[name_end] == '-' || head[name_end] == '_' || head[name_end] == '.'))
    ++name_end;
  const std::string_view name = head.substr(1, name_end - 1);
  const auto colon = name.rfind(':');
  // A prefix is dropped, so "<x:svg" matches. The comparison is case-sensitive, so "<SVG" fails,
  // and "<svgfoo" fails as the name "svgfoo".
  return (colon == std::string_view::npos ? name : name.substr(colon + 1)) == "svg";
}

std::string file_head(const std::filesystem::path& file, std::size_t bytes) {
  std::ifstream in(file, std::ios::binary);
  std::string head(bytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(bytes));
  // The head shrinks to the bytes actually read, so a short file gives a short head, and a file
  // that cannot be opened gives an empty one.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// A new empty file beside `target`, named as the partial files of AtomicFile are, so that one
// left behind by a killed process is cleared away like theirs.
std::filesystem::path staging_file(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // The name follows the pattern ".<target name><kPartialMarker><pid>-XXXXXX" in the target's own
  // folder, so the later rename stays within one file system.
  std::string pattern = (folder / ("." + target.filename().string() + kPartialMarker +
                                   std::to_string(::getpid()) + "-XXXXXX"))
                            .string();
  // mkstemp creates the file exclusively and writes the chosen suffix into pattern in place, so
  // pattern then names the real file.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    throw FileError("cannot create a file beside " + target.string() + ": " + std::strerror(errno));
  ::close(fd);
  return pattern;
}

}  // namespace

std::string export_url(const std::string& smpdb_id, const std::string& type) {
  return smpdb_site() + "/view/" + smpdb_id + "/download?type=" + encoded_value(type);
}

bool is_pathway_id(const std::string& text) {
  // "SMP0000055" is 10 characters: "SMP" and seven digits.
  if (text.size() != 10 || text.compare(0, 3, "SMP") != 0) return false;
  for (std::size_t i = 3; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::string search_url(const std::string& HMDB_id, const std::string& filter_by, int page) {
  // The accession is trimmed before encoding, and &subject is added only for a non-empty filter.
  return smpdb_site() + "/search?page=" + std::to_string(page) +
         "&q=" + encoded_value(trim_white_space(HMDB_id)) +
         (filter_by.empty() ? std::string() : "&subject=" + encoded_filter(filter_by));
}

std::vector<std::string> find_smpdb_ids(const std::string& HMDB_id, const std::string& filter_by) {
  // read_search_pages asks the lambda for the address of each page number it reads.
  return read_search_pages([&](int page) { return search_url(HMDB_id, filter_by, page); });
}

std::string get_pathway_name(const std::string& smpdb_id) {
  check_pathway_id(smpdb_id);
  const std::string url = export_url(smpdb_id, "pwml_markup");
  const std::string pwml = fetch_page_text(url);
  constexpr std::string_view kOpen = "<cached-name>";
  constexpr std::string_view kClose = "</cached-name>";
  const auto open = pwml.find(kOpen);
  // Both tags are searched from the start of the export, independently, so a close tag that comes
  // first is caught by the next test.
  const auto close = pwml.find(kClose);
  if (open == std::string::npos || close == std::string::npos) {
    page_source().refused(url);
    throw LayoutError(smpdb_id + ": the PWML export at " + url +
                      " holds no <cached-name> element; the pathway has no name to give");
  }
  if (close < open + kOpen.size())
    throw LayoutError(smpdb_id + ": in the PWML export at " + url +
                      " the first </cached-name> comes before the first <cached-name>");
  // For "<cached-name>A</cached-name>", open is 0 and close is 14, so the length is 14 - 0 - 13 =
  // 1, which gives "A".
  return pwml.substr(open + kOpen.size(), close - open - kOpen.size());
}

void smpdb_download_image(const std::string& SMPDB_id, const std::string& type_iamge,
                          const std::filesystem::path& save_as) {
  check_pathway_id(SMPDB_id);
  if (type_iamge.empty())
    throw ArgumentError("smpdb_download_image takes the type of export to download");
  const std::string url = export_url(SMPDB_id, type_iamge);
  std::string extension = save_as.extension().string();
  // The extension is lowercased, so "x.SVG" also expects SVG.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool svg_expected = ends_with(type_iamge, "vector_image") || extension == ".svg";
  if (!svg_expected) {
    // No content check is made on a download that is not expected to be SVG.
    page_source().download(url, save_as);
    return;
  }
  // Downloaded whole beside the target and looked at before it takes the target's name: a site
  // that answers an error page with 200 must not leave that page behind as the image, nor
  // replace the image an earlier run saved.
  const std::filesystem::path staging = staging_file(save_as);
  try {
    page_source().download(url, staging);
    // Only the first 64 KiB are examined.
    const std::string head = file_head(staging, 64 * 1024);
    if (!begins_as_svg(head)) {
      page_source().refused(url);
      // The message quotes at most the first 60 bytes, trimmed and made valid UTF-8. Line breaks
      // and tabs become blanks so the message stays on one line.
      std::string begins = valid_utf8(trim_white_space(head.substr(0, 60)));
      for (char& c : begins)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
      throw LayoutError(SMPDB_id + ": the " + type_iamge + " export at " + url +
                        " is not an SVG image (it begins \"" + begins + "\"); " + save_as.string() +
                        " was not written");
    }
    // The rename replaces an existing save_as, and happens only once the check has passed.
    std::filesystem::rename(staging, save_as);
  } catch (const std::filesystem::filesystem_error& e) {
    std::error_code ignored;
    std::filesystem::remove(staging, ignored);
    throw FileError("cannot write " + save_as.string() + ": " + e.code().message());
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(staging, ignored);
    throw;
  }
}

BioPaxExport smpdb_id_to_file_metabolits(const std::string& smpdb_id) {
  check_pathway_id(smpdb_id);
  return {fetch_page_text(export_url(smpdb_id, "owl_markup")), smpdb_id};
}

MemberMapping parse_BioPAX(const std::string& file_BioPAX, const std::string& smpdb_id) {
  check_pathway_id(smpdb_id);
  // The names are read before get_pathway_name, so a document whose tags do not pair up fails
  // before any request.
  std::vector<std::string> names = small_molecule_names(file_BioPAX, smpdb_id);
  return {get_pathway_name(smpdb_id), std::move(names)};
}

}  // namespace metaweave::SMPDB
