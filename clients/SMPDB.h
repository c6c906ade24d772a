#pragma once
// The SMPDB client: the small-molecule pathways of HMDB metabolites, their names, their
// exports and the small molecules that take part in them.

#include <filesystem>
#include <string>
#include <vector>

namespace metaweave::SMPDB {

/// "SMP" followed by exactly seven ASCII digits (SMP0000055).
bool is_pathway_id(const std::string& text);

/// The distinct pathway ids that SMPDB's search lists for the HMDB accession `HMDB_id` (blanks
/// at its ends left out), optionally limited to the subject `filter_by` ("Physiological",
/// "Metabolic", "Signaling", "Drug+Metabolism", "Drug+Action", "Disease"; empty: no filter),
/// in the order they first appear. Reads the results pages in turn while a page's pager links
/// a next page and the page adds an id, at most kSearchPageCap pages. An empty list means
/// SMPDB lists no pathway.
/// Fails with FetchError when a page cannot be had, ids of earlier pages dropped: cause()
/// HttpStatus when SMPDB answered with an HTTP error status (the search's failure result,
/// after which a run goes on with its other searches), Connection when no answer came.
std::vector<std::string> find_smpdb_ids(const std::string& HMDB_id,
                                        const std::string& filter_by = "");

/// The address of results page `page` of the search that find_smpdb_ids makes for `HMDB_id`.
std::string search_url(const std::string& HMDB_id, const std::string& filter_by, int page);

/// The export `type` of a pathway ("pwml_markup", "owl_markup", "simple_vector_image"): the
/// page that get_pathway_name, smpdb_id_to_file_metabolits and smpdb_download_image read.
std::string export_url(const std::string& smpdb_id, const std::string& type);

/// The pathway's name: the text of the first <cached-name> element of its PWML export, as
/// written (not trimmed, character references left as they are: "A &amp; B").
/// ArgumentError, before any request, for an id that is not a pathway id; FetchError when the
/// export cannot be had; LayoutError, naming the pathway, when it has no "<cached-name>" or its
/// first "</cached-name>" does not follow it.
std::string get_pathway_name(const std::string& smpdb_id);

/// Downloads the export `type_iamge` of the pathway ("simple_vector_image": its SVG image) to
/// `save_as`, creating or replacing it whole once the complete answer is in; nothing is
/// written when the download fails. ArgumentError, before any request, for an id that is not a
/// pathway id or an empty type; FetchError when the export cannot be had; LayoutError when a
/// vector-image export (a type ending "vector_image", or `save_as` ending ".svg") is not SVG
/// (an error page answered as a success).
void smpdb_download_image(const std::string& SMPDB_id, const std::string& type_iamge,
                          const std::filesystem::path& save_as);

/// A pathway's BioPAX export with the pathway's id.
struct BioPaxExport {
  std::string document;  // the "owl_markup" export as sent, decoded from UTF-8
  std::string smpdb_id;
};

/// The pathway's BioPAX export. ArgumentError, before any request, for an id that is not a
/// pathway id; FetchError when the export cannot be had.
BioPaxExport smpdb_id_to_file_metabolits(const std::string& smpdb_id);

/// A pathway and the distinct display names of its small molecules (in the order of their
/// first appearance in the export; no caller relies on it).
struct MemberMapping {
  std::string pathway_name;
  std::vector<std::string> metabolites;
};

/// The small molecules of the BioPAX export `file_BioPAX` of `smpdb_id` (see
/// small_molecule_names), under the pathway's name from get_pathway_name, asked once the
/// document has been read. ArgumentError, before anything, for an id that is not a pathway id;
/// LayoutError, with no request made, when the small-molecule start and end tags of the
/// document do not pair up (the failure result: a run stops at that pathway); the failures of
/// get_pathway_name. A document without small molecules gives the name and an empty list.
MemberMapping parse_BioPAX(const std::string& file_BioPAX, const std::string& smpdb_id);

}  // namespace metaweave::SMPDB
