#pragma once
// The MS and MS/MS searches of the four metabolome sites, on the one engine: each site a row of
// SiteSearches; and make_it_correct, which splits the combined columns of an MS/MS result.

#include <string>
#include <vector>

#include "clients/core/result_table.h"
#include "clients/metabolome/searches.h"

namespace metaweave {

/// The MS search's most query masses per request.
inline constexpr std::size_t kMaxQueryMasses = 700;

/// What the MS search asks: measured masses, each taken as every adduct, within a tolerance.
struct MsQuery {
  std::vector<double> masses;        // 1 to 700, in daltons
  std::string mode;                  // "positive", "negative" or "neutral"
  std::vector<std::string> adducts;  // as the site names them: M+H, M-H, M+Na
  double tolerance = 0;
  std::string tolerance_unit;  // "Da" or "ppm"
};

/// What the MS/MS search asks: a parent ion mass and fragment peaks.
struct MsMsQuery {
  double parent_ion_mass = 0;
  double parent_ion_tolerance = 0;
  std::string parent_ion_tolerance_unit;  // "Da" or "ppm"
  std::string ion_mode;                   // "positive" or "negative"
  std::string collision_energy;           // "low", "med" or "high"
  std::vector<std::string> peaks;         // "m/z intensity", such as "41.5 0.2"
  double mz_tolerance = 0;
  std::string mz_tolerance_unit;  // "Da" or "ppm"
  bool predicted = false;         // include predicted spectra
};

/// The MS search: one request per adduct, every table of each answer stacked in order (the
/// columns their union, absent cells missing), rows labelled 0, 1, 2, … in stacking order, then
/// sorted by "Adduct" (character codes) and "Monoisotopic Mass" (as numbers), missing last,
/// rows that agree keeping their order; by mass alone on a row that does not sort by adduct.
/// Checks, in this order and before any request (ArgumentError): masses present, at most 700,
/// each finite; the mode; adducts present; a finite tolerance; the unit. A page that cannot be
/// fetched or holds no table fails with its FetchError, and so the whole search.
ResultTable ms_search(const SiteSearches& searches, const MsQuery& query);

/// The MS/MS search: the first table of the answer, less "Spectral Display Tools" and
/// "Structure" (LayoutError when it lacks either). An empty peak list fails with ArgumentError
/// before any request.
ResultTable msms_search(const SiteSearches& searches, const MsMsQuery& query);

}  // namespace metaweave
