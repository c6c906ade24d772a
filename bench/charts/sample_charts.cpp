/*
 * Builds fixed parameter sets for the sample charts and draws one of them by name. Each sample_*
 * function seeds its own Lcg with a constant, so its data depends only on that seed and the order
 * of draws. It then fills a plotDB parameter struct with the data, labels, dpi and save path, with
 * save set to true. draw_sample picks the builder by name, sets the style and calls the matching
 * plotDB drawing function. The two bar-pair samples share one template and so get identical data.
 */
#include "bench/charts/sample_charts.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace metaweave::bench {
namespace {

// A small fixed generator, so every run draws the same charts.
struct Lcg {
  uint64_t state;
  double next() {
    // Unsigned arithmetic wraps modulo 2^64, so the step never overflows in the undefined sense.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Keeps the state's top 53 bits, the width of a double's mantissa, and scales them into [0,
    // 1), so the result can be 0 but never 1.
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  }
  double normal(double mean, double sd) {
    // u is raised to at least 1e-12 because next() can return 0, and log(0) would make the result
    // infinite. Each call takes two draws, so n values advance the state 2n times.
    const double u = std::max(next(), 1e-12), v = next();
    // Box–Muller form: the square root of -2 ln u, times the cosine of an angle uniform over a
    // full turn, is a standard normal value, which is then scaled by sd and shifted by mean.
    return mean + sd * std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * v);
  }
};

// For i = 0 this gives HMDB0000001, and for i = 2 it gives HMDB0000075.
std::string accession(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "HMDB%07d", 1 + i * 37);
  return buf;
}

}  // namespace

plotDB::AllPlotParams sample_all_plot(int dpi, const std::string& path) {
  static const char* names[] = {"Blood",
                                "Urine",
                                "Saliva",
                                "Feces",
                                "Cerebrospinal Fluid (CSF)",
                                "Sweat",
                                "Breast Milk",
                                "Bile",
                                "Amniotic Fluid",
                                "Semen",
                                "Tears",
                                "Pericardial Effusion",
                                "Prostate Tissue",
                                "Liver",
                                "Kidney",
                                "Brain",
                                "Muscle",
                                "Adipose Tissue",
                                "Placenta",
                                "Skin",
                                "Lung",
                                "Heart",
                                "Spleen",
                                "Pancreas",
                                "Intestine",
                                "Bladder",
                                "Testis",
                                "Thyroid Gland",
                                "Epidermis",
                                "Fibroblasts",
                                "Platelet"};
  plotDB::AllPlotParams p;
  Lcg rng{7};
  // The bound 31 must match the size of names. Counts run from 1 to 60 because next() stays below
  // 1.
  for (int i = 0; i < 31; ++i)
    p.plot_data_dict.push_back({names[i], 1 + static_cast<int>(rng.next() * 60)});
  p.title = "Biological Properties";
  p.x_name = "Biospecimen Locations";
  p.y_label = "Count";
  p.rot = 30;
  p.scales = "on_y";
  p.dpi = dpi;
  p.save = true;
  p.where_to_save = path;
  return p;
}

plotDB::LollParams sample_lollplot(int dpi, const std::string& path) {
  plotDB::LollParams p;
  Lcg rng{11};
  for (int i = 0; i < 40; ++i)
    p.plot_data_dict.push_back({accession(i), std::pow(10.0, -2.5 + rng.next() * 5.5)});
  p.title = "Predicted Propertie";
  p.xlabel = "g/L";
  p.markersize_ = 8;
  p.legend_label = "Water Solubility";
  p.dpi = dpi;
  p.save = true;
  p.where_to_save = path;
  p.W_and_H = {13, 16};
  return p;
}

plotDB::ViolinParams sample_violin(int dpi, const std::string& path) {
  plotDB::ViolinParams p;
  Lcg rng{5};
  std::vector<double> acidic, basic;
  // Both columns come from one generator, with acidic drawn first, so reordering these loops
  // changes both columns.
  for (int i = 0; i < 50; ++i) acidic.push_back(rng.normal(4.2, 2.0));
  for (int i = 0; i < 50; ++i) basic.push_back(rng.normal(1.0, 4.5));
  p.columns = {{"Strongest Acidic", acidic}, {"Strongest Basic", basic}};
  p.title = "Predicted Propertie";
  p.dpi = dpi;
  p.save = true;
  p.where_to_save = path;
  return p;
}

// Serves any Params type that has x_num, y_num, IDs_label, x_label, title, dpi, save and
// where_to_save. The fixed seed 3 gives both bar-pair samples the same values.
template <typename Params>
Params sample_pka(int dpi, const std::string& path, int n) {
  Params p;
  Lcg rng{3};
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(rng.normal(6, 5));
  // Reverse iterators sort in descending order, so x_num 1 pairs with the largest value. The
  // accession labels follow rank position, not the order in which the values were drawn.
  std::sort(values.rbegin(), values.rend());
  for (int i = 0; i < n; ++i) {
    p.x_num.push_back(i + 1);
    p.y_num.push_back(values[static_cast<size_t>(i)]);
    p.IDs_label.push_back(accession(i));
  }
  p.x_label = "Metabolites count";
  p.title = "Predicted Propertie (Strongest Acidic)";
  p.dpi = dpi;
  p.save = true;
  p.where_to_save = path;
  return p;
}

plotDB::NewBibarParams sample_new_bibarplot(int dpi, const std::string& path) {
  return sample_pka<plotDB::NewBibarParams>(dpi, path, 25);
}

plotDB::BibarParams sample_bibarplot(int dpi, const std::string& path) {
  return sample_pka<plotDB::BibarParams>(dpi, path, 25);
}

// Returns false without drawing anything for an unknown name. Exceptions thrown by a plotDB call
// are not caught here and reach the caller.
bool draw_sample(const std::string& name, int dpi, const std::string& path,
                 const std::string& style) {
  if (name == "all_plot") {
    auto p = sample_all_plot(dpi, path);
    p.style = style;
    plotDB::all_plot(p);
  } else if (name == "all_plot_barh") {
    // The horizontal variant as the cellular-locations chart draws it.
    auto p = sample_all_plot(dpi, path);
    // Keeps the first nine of the 31 drawn categories, in their original order.
    p.plot_data_dict.resize(9);
    p.kind = "barh";
    p.x_name = p.y_label = "Cellular Locations";
    p.x_label = "Count";
    p.scales = "on_x";
    p.rot = 0;
    p.fontsize_text = 10;
    p.W_and_H = {17, 8};
    p.style = style;
    plotDB::all_plot(p);
  } else if (name == "lollplot") {
    auto p = sample_lollplot(dpi, path);
    p.style = style;
    plotDB::lollplot(p);
  } else if (name == "violin") {
    auto p = sample_violin(dpi, path);
    p.style = style;
    plotDB::violin_plot(p);
  } else if (name == "new_bibarplot") {
    auto p = sample_new_bibarplot(dpi, path);
    // The two bar-pair parameter types name their style field styles, where the others use style.
    p.styles = style;
    plotDB::new_bibarplot(p);
  } else if (name == "bibarplot") {
    auto p = sample_bibarplot(dpi, path);
    p.styles = style;
    plotDB::bibarplot(p);
  } else {
    return false;
  }
  return true;
}

}  // namespace metaweave::bench
