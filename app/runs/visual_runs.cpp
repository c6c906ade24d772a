/*
 * Runs the visualization runs, each as a task on the run's thread. A run reads its accession list
 * and chart settings and checks the settings against the sizes of the charts it will draw before
 * any page is fetched. Count charts fetch one entry-page field per accession through a Fetcher
 * generator, count its categories and draw a bar chart. The predicted-property charts gather
 * solubility and pKa values and draw a lollipop, a violin and two bar charts. Each saved chart
 * goes to drawn, which passes it to the installed ChartWatcher. When tidy output is on, the
 * counted or drawn values are also written as tidy tables.
 */
#include "app/runs/visual_runs.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <tuple>

#include "app/runs/fields.h"
#include "app/runs/run_entry.h"
#include "app/runs/run_thread.h"
#include "app/runs/tidy_records.h"
#include "charts/figure/color.h"
#include "charts/figure/image_file.h"
#include "charts/figure/style.h"
#include "charts/get_data_plot.h"
#include "charts/plotDB.h"
#include "clients/All_in_DB.h"
#include "clients/HMDB.h"
#include "clients/core/error.h"
#include "clients/core/text.h"
#include "clients/metabolome/metabolome_site.h"

namespace metaweave {

namespace {

namespace data = get_data_plot;
using Fetcher = Generator<ResultTable> (*)(std::vector<std::string>, std::string);
using Counter = data::CategoryCounts (*)(const std::vector<std::string>&);

// Guards the installed watcher: watch_drawn_charts replaces it and drawn calls it, both under this
// lock.
std::mutex watcher_mutex;
ChartWatcher& watcher() {
  static ChartWatcher installed;
  return installed;
}

// The callback runs while the lock is held, so charts from runs on different threads reach the
// watcher one at a time. An empty watcher is skipped.
void drawn(const char* file, const charts::Figure& figure) {
  std::lock_guard lock(watcher_mutex);
  if (watcher()) watcher()(file, figure);
}

// ---- Start of every run: the accession list and the chart settings

const std::vector<std::string>& accessions(TaskContext& task, const char* missing,
                                           bool empty_allowed) {
  // Throws InputRejected with `missing` when the form has no list. It also throws when the list is
  // empty, unless empty_allowed is set. The returned reference points into the task's form.
  const Form& form = task.form();
  if (!form.holds(kIdsListField)) throw InputRejected(missing);
  const std::vector<std::string>& ids = form.list(kIdsListField);
  if (ids.empty() && !empty_allowed) throw InputRejected(missing);
  return ids;
}

// A blank style or colour takes the default look's value, and a blank dpi keeps ParsedChartLook's
// default. A dpi of zero or below passes here and is refused in check_chart_look.
ParsedChartLook read_chart_look(const Form& form) {
  ParsedChartLook s;
  s.style = trim_white_space(form.text(kStyleField));
  if (s.style.empty()) s.style = kDefaultChartLook.style;
  const std::string dpi = trim_white_space(form.text(kDpiField));
  if (!dpi.empty()) {
    const auto value = read_whole_number(dpi);
    if (!value) throw InputRejected("dpi is not a whole number: \"" + dpi + "\"");
    s.dpi = *value;
  }
  s.color = trim_white_space(form.text(kColorField));
  if (s.color.empty()) s.color = kDefaultChartLook.color;
  s.transparent = form.checked(kTransparentField);
  return s;
}

// The sizes of the charts, in inches, that bound a run's dpi.
constexpr plotDB::Inches kCountChart{14, 14};       // all_plot's own size
constexpr plotDB::Inches kSolubilityChart{13, 16};  // lollplot's size for up to 30 values
// Taken from default-built renderer parameters, so these bounds follow the sizes the bar renderers
// use by default.
const plotDB::Inches kNewBibarChart = plotDB::NewBibarParams{}.W_and_H;
const plotDB::Inches kBibarChart = plotDB::BibarParams{}.W_and_H;

// Settings the charts cannot be drawn with fail the run now, before a page is read, rather
// than after the last one: a style or colour the facility does not know, and a dpi that is not
// positive or makes the largest chart of the run bigger than the facility draws.
void check_chart_look(const ParsedChartLook& s, const std::vector<plotDB::Inches>& charts) {
  // A style or colour the charts do not know is input refused, as the dpi is.
  try {
    // Called only for the exceptions they throw on an unknown name; their results are not kept.
    charts::style_named(s.style);
    charts::parse_color(s.color);
  } catch (const std::exception& e) {
    throw InputRejected(e.what());
  }
  // True when every chart of the run passes check_image_size at this dpi.
  const auto fits = [&](int dpi) {
    try {
      for (const auto& [w, h] : charts) charts::check_image_size(w, h, dpi);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  // This is the only path that returns normally: a positive dpi that fits all the charts.
  if (s.dpi >= 1 && fits(s.dpi)) return;
  // Finds the largest chart by area. A chart of w×h inches at dpi d has w·h·d² pixels, so
  // sqrt(limit / (w·h)) is the dpi at which it reaches the limit; for a 14×14 chart that is
  // sqrt(limit / 196).
  double area = 0;
  for (const auto& [w, h] : charts) area = std::max(area, w * h);
  int most = static_cast<int>(std::sqrt(charts::kMaxImagePixels / area));
  while (most > 1 && !fits(most)) --most;
  throw InputRejected("The dpi must be a whole number from 1 to " + std::to_string(most) +
                      " for these charts: " + std::to_string(s.dpi) + " is not.");
}

// ---- Counting charts

struct CountChart {
  // The file name is where the chart is saved, the name the watcher is told, and the first column
  // of its tidy rows.
  const char* file;
  // Turns the field's collected texts into category counts.
  Counter counter;
  // Chooses the axes in draw_counts: "bar" puts categories along x, and "barh" puts them along y
  // with counts along x.
  const char* kind;   // "bar" or "barh"
  const char* field;  // the entry page's field whose values it counts
  const char* title;
  const char* axis;  // the category axis title
  double rot = 0;
  plotDB::Inches size = kCountChart;
  int fontsize_text = 12;
};

// Chart titles shared by several charts. Each CountChart lists file, counter, kind, field, title
// and then the axis name, in that order.
constexpr const char* kDisposition = "Disposition";
constexpr const char* kLocation = "Disposition (Biological location)";
constexpr const char* kBiological = "Biological Properties";

// clang-format off
const CountChart kRoute {"Route.png", data::Route, "bar", "Disposition", kDisposition, "Route of exposure"};
const CountChart kSource {"Source.png", data::Source, "bar", "Disposition", kDisposition, "Source"};
const CountChart kOrganC {"organC.png", data::organC, "bar", "Disposition", kLocation, "Organ and components"};
const CountChart kSubC {"subC.png", data::subC, "bar", "Disposition", kLocation, "Subcellular", 45, {13, 13}};
const CountChart kCell {"Cell.png", data::Cell, "bar", "Disposition", kLocation, "Cell and elements"};
const CountChart kBioF {"BioF.png", data::BioF, "bar", "Disposition", kLocation, "Biofluid and excreta"};
const CountChart kBioSloc {"BioSloc.png", data::BioSloc, "bar", "Biospecimen Locations", kBiological, "Biospecimen Locations", 30, kCountChart, 12};
// The horizontal charts are wider than tall and use a smaller font than the default of 12.
const CountChart kCellloc {"Cellloc.png", data::Cellloc, "barh", "Cellular Locations", kBiological, "Cellular Locations", 0, {17, 8}, 10};
const CountChart kTissloc {"Tissloc.png", data::Tissloc, "barh", "Tissue Locations", kBiological, "Tissue Locations", 0, {17, 8}, 9};
const CountChart kBioTisslocLmdb {"BioTissloc.png", data::BioTissloc_LMDB, "bar", "Biofluid Locations and Tissue Locations", kBiological, "Biofluid Locations and Tissue Locations", 45, {13, 13}};
// The YMDB and T3DB charts use the same file names as the HMDB ones but their own counters. Each
// run writes into its own output folder.
const CountChart kCelllocYmdb {"Cellloc.png", data::Cellloc_YMDB, "barh", "Cellular Locations", kBiological, "Cellular Locations"};
const CountChart kCelllocT3db {"Cellloc.png", data::Cellloc_T3DB, "barh", "Cellular Locations", kBiological, "Cellular Locations"};
const CountChart kTisslocT3db {"Tissloc.png", data::Tissloc_T3DB, "barh", "Tissue Locations", kBiological, "Tissue Locations"};
// clang-format on

// The field `label` of every accession, and how many accessions have it.
struct FieldValues {
  std::vector<std::string> texts;  // the "col2" cells, in order
  // Counts only accessions whose record is not the "NaN" not-found record. Counting shares in
  // draw_counts divide by this count.
  std::size_t with_data = 0;       // accessions whose page holds the field
  // The number of listed accessions.
  std::size_t of = 0;
};

// The progress bar is set to `progress` as each page arrives.
// The entry pages of `ids` on the site that `fetcher` reads.
std::vector<std::string> entry_pages(Fetcher fetcher, const std::vector<std::string>& ids) {
  // The site is chosen by comparing function pointers. Any fetcher other than the HMDB, LMDB and
  // YMDB ones is read as T3DB. The URLs only tell the task which pages to expect.
  const MetabolomeSite* site = fetcher == data::Geninfo_HMDB   ? &kHmdbSite
                               : fetcher == data::Geninfo_LMDB ? &kLmdbSite
                               : fetcher == data::Geninfo_YMDB ? &kYmdbSite
                                                               : &kT3dbSite;
  return entry_urls(*site, ids);
}

// Tells the task which pages to expect, then pulls one table per accession from the generator. The
// tables are stacked into one, from which field_values takes the field's texts. After each table
// arrives the progress bar is set again to the same `progress` value.
FieldValues fetch_field(TaskContext& task, Fetcher fetcher, const std::vector<std::string>& ids,
                        const char* label, int progress) {
  FieldValues values;
  values.of = ids.size();
  ResultTable stacked;
  task.expect_pages(entry_pages(fetcher, ids), progress);
  for (ResultTable& table : fetcher(ids, label)) {
    // A not-found record says "NaN" where the label would be.
    if (table.row_count() && cell_text(table.rows[0][0]) != "NaN") ++values.with_data;
    append_rows_into(stacked, std::move(table));
    task.host.progress(progress);
  }
  values.texts = data::field_values(stacked);
  return values;
}

// "Route.png: 37 of 40 accessions", in the Result box's details and on the terminal: a chart
// drawn from few of the listed accessions does not look different from one drawn from all.
void note_coverage(TaskContext& task, const char* file, std::size_t with_data, std::size_t of) {
  // Uses the singular "accession" only when exactly one accession was listed.
  task.host.note(std::string(file) + ": " + std::to_string(with_data) + " of " +
                 std::to_string(of) + (of == 1 ? " accession" : " accessions"));
}

// Fills the renderer's parameters from the chart's fixed settings and the run's look. It saves the
// chart into the output folder, reports it to the watcher and notes its coverage, in that order.
void draw_counts(TaskContext& task, const CountChart& chart, const FieldValues& values,
                 const ParsedChartLook& s) {
  plotDB::AllPlotParams p;
  p.plot_data_dict = chart.counter(values.texts);
  p.title = chart.title;
  p.kind = chart.kind;
  p.x_name = chart.axis;
  if (p.kind == "bar") {
    p.y_label = "Count";
    p.scales = "on_y";
  } else {
    p.y_label = chart.axis;
    p.x_label = "Count";
    p.scales = "on_x";
  }
  p.rot = chart.rot;
  p.W_and_H = chart.size;
  p.fontsize_text = chart.fontsize_text;
  p.color = s.color;
  p.dpi = s.dpi;
  p.transparent = s.transparent;
  p.style = s.style;
  p.save = true;
  p.where_to_save = task.output(chart.file).string();
  drawn(chart.file, plotDB::all_plot(p));
  note_coverage(task, chart.file, values.with_data, values.of);
  // Each tidy row holds the chart file, category, count and the count's share of accessions with
  // data. For example, 12 of 37 gives about 0.324. The share is missing when no accession had
  // data, which avoids dividing by zero.
  if (task.tidy_on()) {
    TidyTable counts = chart_counts_table();
    for (const auto& [category, count] : p.plot_data_dict)
      counts.rows.push_back({std::string(chart.file), category, static_cast<long long>(count),
                             values.with_data ? TidyCell{static_cast<double>(count) /
                                                         static_cast<double>(values.with_data)}
                                              : TidyCell{}});
    task.write_tidy({std::move(counts)});
  }
}

// ---- Predicted-property charts

std::optional<double> first_word_number(const std::string& text) {
  // Reads the text before the first space, so "0.52 g/L" gives 0.52. Text with no space is read
  // whole. Text that is not a finite number gives no value.
  const std::string t = trim_white_space(text);
  return parse_finite_number(t.substr(0, t.find(' ')));
}

// The progress values of the predicted-property charts, which the two runs set differently.
struct PredictedSteps {
  // Progress values set one after another before the solubility chart; the all-databases run sets
  // none.
  std::vector<int> before_solubility;
  int before_violin;
  int before_violin_saved;
  const char* violin_title;
  // Must agree with the bar size that was checked: kNewBibarChart for new_bibarplot, kBibarChart
  // for bibarplot.
  bool new_bars;  // new_bibarplot, else bibarplot
};

// Requires `value` to be set in every entry, which predicted_charts ensures by passing only
// accessions with both pKa values. Bars are sorted from the highest value down, and ties keep
// their input order. Values 3.1, 9.2 and 3.1 for A, B and C give B at x=1, A at x=2 and C at x=3.
template <typename BarParams>
BarParams pka_bars(TaskContext& task, const std::vector<PredictedValues>& pka,
                   std::optional<double> PredictedValues::*value, const char* title,
                   const char* file, const ParsedChartLook& s) {
  std::vector<std::pair<double, std::string>> bars;
  for (const PredictedValues& v : pka) bars.emplace_back(*(v.*value), v.accession);
  std::stable_sort(bars.begin(), bars.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  BarParams p;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    p.x_num.push_back(static_cast<double>(i + 1));
    p.y_num.push_back(bars[i].first);
    p.IDs_label.push_back(bars[i].second);
  }
  p.x_label = "Metabolites count";
  p.title = title;
  p.styles = s.style;
  p.dpi = s.dpi;
  p.transparent = s.transparent;
  p.save = true;
  p.where_to_save = task.output(file).string();
  return p;
}

// The solubility chart takes every accession with a solubility value. The violin and bar charts
// take only accessions with both pKa values, so the two violin columns have the same length. Each
// chart's coverage note counts against all gathered accessions.
void predicted_charts(TaskContext& task, const std::vector<PredictedValues>& values,
                      const ParsedChartLook& s, const PredictedSteps& steps) {
  plotDB::LollParams solubility;
  std::vector<PredictedValues> pka;  // the accessions with both values
  for (const PredictedValues& v : values) {
    if (v.solubility) solubility.plot_data_dict.emplace_back(v.accession, *v.solubility);
    if (v.acidic_pka && v.basic_pka) pka.push_back(v);
  }
  for (int progress : steps.before_solubility) task.host.progress(progress);
  solubility.title = "Predicted Propertie";
  solubility.xlabel = "g/L";
  solubility.color_plot = s.color;
  solubility.markersize_ = 8;
  solubility.legend_label = "Water Solubility";
  solubility.transparent = s.transparent;
  solubility.dpi = s.dpi;
  solubility.save = true;
  const char* solubility_file = "Predicted_Propertie(Water_Solubility1).png";
  solubility.where_to_save = task.output(solubility_file).string();
  drawn(solubility_file, plotDB::lollplot(solubility));
  note_coverage(task, solubility_file, solubility.plot_data_dict.size(), values.size());

  task.host.progress(steps.before_violin);
  plotDB::ViolinParams violin;
  violin.columns = {{"Strongest Acidic", {}}, {"Strongest Basic", {}}};
  for (const PredictedValues& v : pka) {
    violin.columns[0].second.push_back(*v.acidic_pka);
    violin.columns[1].second.push_back(*v.basic_pka);
  }
  violin.title = steps.violin_title;
  violin.dpi = s.dpi;
  violin.transparent = s.transparent;
  // The violin is built first and saved explicitly, with a progress step in between. The other
  // renderers save the chart themselves because their save flag is set.
  const charts::Figure figure = plotDB::violin_plot(violin);
  task.host.progress(steps.before_violin_saved);
  charts::save_figure(figure, task.output("pKa.png").string());
  drawn("pKa.png", figure);
  note_coverage(task, "pKa.png", pka.size(), values.size());
  if (task.tidy_on()) {
    // One row per drawn value: file, accession, series, value and unit. pKa has no unit, so its
    // unit cell is missing.
    TidyTable drawn_values = chart_values_table();
    for (const auto& [accession, value] : solubility.plot_data_dict)
      drawn_values.rows.push_back({std::string(solubility_file), accession,
                                   std::string("Water Solubility"), value, std::string("g/L")});
    for (const PredictedValues& v : pka)
      for (const auto& [series, value] : {std::pair{"pKa (Strongest Acidic)", *v.acidic_pka},
                                          std::pair{"pKa (Strongest Basic)", *v.basic_pka}})
        drawn_values.rows.push_back(
            {std::string("pKa.png"), v.accession, std::string(series), value, TidyCell{}});
    task.write_tidy({std::move(drawn_values)});
  }

  // params_type is a default instance used only for its type, which selects the pka_bars
  // instantiation. `draw` is the renderer that takes that type. Acidic bars are drawn before basic
  // bars.
  const auto bars = [&](auto params_type, auto draw) {
    using Params = decltype(params_type);
    for (const auto& [value, title, file] :
         {std::tuple{&PredictedValues::acidic_pka, "Predicted Propertie (Strongest Acidic)",
                     "pKa_StrongestAcidic.png"},
          std::tuple{&PredictedValues::basic_pka, "Predicted Propertie (Strongest Basic)",
                     "pKa_StrongestBasic.png"}})
      drawn(file, draw(pka_bars<Params>(task, pka, value, title, file, s)));
  };
  if (steps.new_bars)
    bars(plotDB::NewBibarParams{}, plotDB::new_bibarplot);
  else
    bars(plotDB::BibarParams{}, plotDB::bibarplot);
}

// ---- The runs

RunOutcome single_site_run(RunHost& host, const char* name, const char* missing, Fetcher fetcher,
                           std::vector<std::pair<const CountChart*, std::pair<int, int>>> charts) {
  // Each chart comes with two progress values: the value set as each page arrives, and the value
  // set before drawing. All chart sizes are checked before the first fetch. Each chart fetches its
  // own field, so T3DB reads every page twice.
  return run_task(host, {name}, [&](TaskContext& task) {
    const std::vector<std::string>& ids = accessions(task, missing, false);
    task.host.progress(10);
    const ParsedChartLook s = read_chart_look(task.form());
    task.host.status("Loading");
    std::vector<plotDB::Inches> sizes;
    for (const auto& [chart, steps] : charts) sizes.push_back(chart->size);
    check_chart_look(s, sizes);
    for (const auto& [chart, steps] : charts) {
      const auto& [per_accession, before_drawing] = steps;
      const FieldValues values = fetch_field(task, fetcher, ids, chart->field, per_accession);
      task.host.progress(before_drawing);
      draw_counts(task, *chart, values, s);
    }
    task.host.progress(100);
    task.host.status("Done");
  });
}

// A section of the HMDB run: it starts from 0 and ends with its own "Result" box.
template <typename Work>
void hmdb_section(TaskContext& task, Work work) {
  // Every section restarts the progress bar at 0 and shows its own Result box, as the run sets
  // boxes_own_results.
  task.host.status("Loading");
  task.host.progress(0);
  work();
  task.host.status("Done");
  task.host.progress(100);
  task.show_result();
}

}  // namespace

void watch_drawn_charts(ChartWatcher w) {
  std::lock_guard lock(watcher_mutex);
  watcher() = std::move(w);
}

// The accession is the first row's label. A table without both "Property" and "Value" columns
// still gives an entry, with all values missing. A repeated accession keeps its first position but
// takes every value from the later table, including missing ones.
std::vector<PredictedValues> gather_predicted(const std::vector<ResultTable>& tables) {
  std::vector<PredictedValues> out;
  for (const ResultTable& table : tables) {
    if (table.row_count() == 0) continue;
    PredictedValues v{row_label_text(table.row_labels.front()), {}, {}, {}};
    const auto property = table.find_column(std::string("Property"));
    const auto value = table.find_column(std::string("Value"));
    if (property && value) {
      // The first row of each property counts.
      const auto first = [&](const char* name) -> std::optional<std::string> {
        for (const auto& row : table.rows)
          if (cell_text(row[*property]) == name) return cell_text(row[*value]);
        return std::nullopt;
      };
      if (auto text = first("Water Solubility")) v.solubility = first_word_number(*text);
      if (auto text = first("pKa (Strongest Acidic)"))
        v.acidic_pka = parse_finite_number(trim_white_space(*text));
      if (auto text = first("pKa (Strongest Basic)"))
        v.basic_pka = parse_finite_number(trim_white_space(*text));
    }
    auto seen = std::find_if(out.begin(), out.end(),
                             [&](const PredictedValues& p) { return p.accession == v.accession; });
    if (seen != out.end())
      *seen = std::move(v);
    else
      out.push_back(std::move(v));
  }
  return out;
}

RunOutcome HMDB_plots(RunHost& host) {
  return run_task(host, {__func__}, [](TaskContext& task) {
    // Each section boxes its own result.
    task.boxes_own_results = true;
    const std::vector<std::string>& ids = accessions(
        task, "Please insert the CSV file that contains your IDs with column name (IDs_HMDB)",
        false);
    task.host.progress(0);
    task.host.status("Loading");
    const Form& form = task.form();
    const ParsedChartLook s = read_chart_look(form);
    const bool disposition = form.checked(kDispositionField);
    const bool biological = form.checked(kBiologicalField);
    const bool predicted = form.checked(kPredictedPropertiesField);
    // With no section ticked the run would stay at "Loading" for ever, saying nothing.
    if (!disposition && !biological && !predicted)
      throw InputRejected(
          "Please choose at least one section: Disposition, Biological Properties or Predicted "
          "Properties");
    std::vector<plotDB::Inches> sizes;
    // One count-chart size is checked for both count sections.
    if (disposition || biological) sizes.push_back(kCountChart);
    if (predicted) sizes.insert(sizes.end(), {kSolubilityChart, kNewBibarChart});
    check_chart_look(s, sizes);

    if (disposition)
      hmdb_section(task, [&] {
        task.host.progress(10);
        // One fetch of the Disposition field serves all six Disposition charts.
        const auto values = fetch_field(task, data::Geninfo_HMDB, ids, kRoute.field, 30);
        task.host.progress(40);
        draw_counts(task, kRoute, values, s);
        // The five remaining charts move the bar from 50 to 90 in steps of 10.
        int progress = 50;
        for (const CountChart* chart : {&kSource, &kOrganC, &kSubC, &kCell, &kBioF}) {
          task.host.progress(progress);
          progress += 10;
          draw_counts(task, *chart, values, s);
        }
      });
    if (biological)
      hmdb_section(task, [&] {
        task.host.progress(10);
        task.host.progress(20);
        // Each Biological Properties chart reads its own field, so the entry pages are fetched
        // three times.
        auto values = fetch_field(task, data::Geninfo_HMDB, ids, kBioSloc.field, 30);
        task.host.progress(40);
        draw_counts(task, kBioSloc, values, s);
        task.host.progress(50);
        values = fetch_field(task, data::Geninfo_HMDB, ids, kCellloc.field, 60);
        task.host.progress(70);
        draw_counts(task, kCellloc, values, s);
        task.host.progress(80);
        values = fetch_field(task, data::Geninfo_HMDB, ids, kTissloc.field, 90);
        task.host.progress(95);
        draw_counts(task, kTissloc, values, s);
      });
    if (predicted)
      hmdb_section(task, [&] {
        task.host.progress(10);
        std::vector<ResultTable> tables;
        task.expect_pages(entry_pages(data::Geninfo_HMDB, ids), 20);
        for (ResultTable& table : HMDB::PredProp(ids)) tables.push_back(std::move(table));
        // Sets the progress bar to 20 and then 30 before the solubility chart.
        predicted_charts(task, gather_predicted(tables), s,
                         {{20, 30}, 50, 70, "Predicted Propertie", true});
      });
  });
}

RunOutcome LMDB_plots(RunHost& host) {
  return single_site_run(
      host, __func__,
      "Please insert the CSV file that contains your IDs with column name (IDs_LMDB)",
      data::Geninfo_LMDB, {{&kBioTisslocLmdb, {30, 40}}});
}

RunOutcome YMDB_plots(RunHost& host) {
  return single_site_run(
      host, __func__,
      "Please insert the CSV file that contains your IDs with column name (IDs_YMDB)",
      data::Geninfo_YMDB, {{&kCelllocYmdb, {30, 40}}});
}

RunOutcome T3DB_plots(RunHost& host) {
  return single_site_run(
      host, __func__,
      "Please insert the CSV file that contains your IDs with column name (IDs_T3DB)",
      data::Geninfo_T3DB, {{&kCelllocT3db, {30, 40}}, {&kTisslocT3db, {30, 70}}});
}

// Takes accessions from several databases in one list. Each accession's page is fetched and parsed
// on its own.
RunOutcome plot_metaweave1(RunHost& host) {
  return run_task(host, {__func__}, [](TaskContext& task) {
    // An empty list passes: the charts then have nothing to draw, which fails them.
    const std::vector<std::string>& ids =
        accessions(task, "Please insert the CSV file that contains your IDs", true);
    task.host.status("Loading");
    task.host.progress(10);
    const ParsedChartLook s = read_chart_look(task.form());
    task.host.progress(15);
    check_chart_look(s, {kSolubilityChart, kBibarChart});
    std::vector<ResultTable> tables;
    // Each accession from its own database: "T3D" anywhere in it, else its first four letters.
    const auto db_of = [](const std::string& id) {
      return id.find("T3D") != std::string::npos ? std::string("T3D") : id.substr(0, 4);
    };
    std::vector<std::string> pages;
    for (const std::string& id : ids)
      if (std::string page = All_in_DB::predprop_page(id, db_of(id)); !page.empty())
        pages.push_back(page);
    // The four sites side by side, each at its own pace.
    task.expect_pages(pages, 20);
    // One accession per call, so each can use its own database.
    for (const std::string& id : ids)
      for (ResultTable& table : All_in_DB::PredProp_all({id}, db_of(id)))
        tables.push_back(std::move(table));
    task.host.progress(20);
    // No progress steps are set before the solubility chart here, and bibarplot draws the pKa
    // bars.
    predicted_charts(task, gather_predicted(tables), s,
                     {{}, 40, 70, "Predicted Propertie(pKa)", false});
    task.host.status("Done");
    task.host.progress(100);
  });
}

METAWEAVE_RUN_COMPANION(HMDB_plots)
METAWEAVE_RUN_COMPANION(LMDB_plots)
METAWEAVE_RUN_COMPANION(YMDB_plots)
METAWEAVE_RUN_COMPANION(T3DB_plots)
METAWEAVE_RUN_COMPANION(plot_metaweave1)

std::vector<RunEntry> visual_run_entries() {
  // The file lists name the charts each run writes. The HMDB run lists its nine count charts
  // followed by the four predicted-property charts, which the all-databases run also writes.
  const std::vector<std::string> predicted{"Predicted_Propertie(Water_Solubility1).png", "pKa.png",
                                           "pKa_StrongestAcidic.png", "pKa_StrongestBasic.png"};
  std::vector<std::string> hmdb{"Route.png", "Source.png",  "organC.png",  "subC.png",   "Cell.png",
                                "BioF.png",  "BioSloc.png", "Cellloc.png", "Tissloc.png"};
  hmdb.insert(hmdb.end(), predicted.begin(), predicted.end());
  return {
      {METAWEAVE_RUN(HMDB_plots),
       "visualize_toplevel_hmdb",
       "Run",
       {"visualize", "hmdb"},
       "HMDB",
       hmdb,
       "Visualize"},
      {METAWEAVE_RUN(LMDB_plots),
       "visualize_toplevel_lmdb",
       "Run",
       {"visualize", "lmdb"},
       "LMDB",
       {"BioTissloc.png"},
       "Visualize"},
      {METAWEAVE_RUN(YMDB_plots),
       "visualize_toplevel_ymdb",
       "Run",
       {"visualize", "ymdb"},
       "YMDB",
       {"Cellloc.png"},
       "Visualize"},
      {METAWEAVE_RUN(T3DB_plots),
       "visualize_toplevel_t3db",
       "Run",
       {"visualize", "t3db"},
       "T3DB",
       {"Cellloc.png", "Tissloc.png"},
       "Visualize"},
      {METAWEAVE_RUN(plot_metaweave1),
       "visualize_toplevel_all_data_base",
       "Run",
       {"visualize", "all"},
       "all databases",
       predicted,
       "Visualize"},
  };
}

}  // namespace metaweave
