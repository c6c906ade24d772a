// Every text of every chart stays inside the image, whatever its length or rotation.
#include <gtest/gtest.h>

#include <functional>

#include "charts/figure/placement.h"
#include "charts/plotDB.h"

namespace plotDB {
namespace {

using metaweave::charts::area_texts;
using metaweave::charts::figure_texts;
using metaweave::charts::legend_box;
using metaweave::charts::PlacedText;

// A category name long enough that the layout must make room for it to stay inside the image.
const std::string kLong = "Biofluid Locations and Tissue Locations (extracellular)";

CategoryCounts long_names() {
  return {{kLong, 12}, {"Blood", 3}, {"Cerebrospinal Fluid (CSF)", 7}, {"Urine", 1}};
}

// Builds parameters for either bibar chart: point i sits at x = i + 1 with the given height, and
// its ID adds i to 1000000. Params must have the members x_num, y_num, IDs_label, x_label, title
// and dpi.
template <typename Params>
Params pka(std::vector<double> heights) {
  Params p;
  for (size_t i = 0; i < heights.size(); ++i) {
    p.x_num.push_back(static_cast<double>(i + 1));
    p.y_num.push_back(heights[i]);
    p.IDs_label.push_back("HMDB" + std::to_string(1000000 + i));
  }
  p.x_label = "Metabolites count";
  p.title = "Predicted Propertie (Strongest Basic)";
  p.dpi = 20;
  return p;
}

TEST(Layout, TextsStayInsideTheImage) {
  const struct {
    const char* name;
    std::function<Figure()> draw;
  } charts[] = {
      {"bar, slanted long names",
       [] {
         // Designated initialisers must follow the member order of AllPlotParams; the remaining
         // fields are set afterwards.
         AllPlotParams p{.plot_data_dict = long_names(),
                         .title = "Biological Properties",
                         .x_name = "Biofluid Locations and Tissue Locations"};
         p.rot = 45;
         p.W_and_H = {13, 13};
         p.dpi = 20;
         return all_plot(p);
       }},
      {"bar, upright long names",
       [] {
         AllPlotParams p{.plot_data_dict = long_names(), .title = "Disposition", .x_name = "x"};
         p.rot = 90;
         p.dpi = 20;
         return all_plot(p);
       }},
      {"barh, long names",
       [] {
         AllPlotParams p{.plot_data_dict = long_names(),
                         .title = "Biological Properties",
                         .x_name = "Cellular Locations"};
         p.kind = "barh";
         p.y_label = "Cellular Locations";
         p.x_label = "Count";
         p.W_and_H = {17, 8};
         p.legend = true;
         p.dpi = 20;
         return all_plot(p);
       }},
      {"bibarplot",
       [] {
         // One height is negative, so bars reach below the axis as well.
         return bibarplot(pka<BibarParams>({14, 9, 0.5, -3}));
       }},
      {"new_bibarplot",
       [] {
         return new_bibarplot(pka<NewBibarParams>({14, 9, 0.5, -3}));
       }},
      {"lollplot",
       [] {
         // Values of 0.01 and 900 put dots in the first and the last of the six areas.
         LollParams p{.plot_data_dict = {{"HMDB0000001", 0.01}, {"HMDB0000002", 900}},
                      .title = "Predicted Propertie",
                      .xlabel = "g/L"};
         p.legend_label = "Water Solubility";
         p.dpi = 20;
         return lollplot(p);
       }},
      {"violin",
       [] {
         ViolinParams p{.columns = {{"Strongest Acidic", {1, 4, 5, 9}}, {"Strongest Basic", {3}}},
                        .title = "Predicted Propertie"};
         p.dpi = 20;
         return violin_plot(p);
       }},
  };
  for (const auto& chart : charts) {
    const Figure fig = chart.draw();
    // The image is measured in points at 72 per inch, so the check does not depend on dpi; the
    // PlacedText boxes are compared in the same units.
    const QRectF image(0, 0, fig.width_in * 72, fig.height_in * 72);
    std::vector<PlacedText> texts = figure_texts(fig);
    for (const auto& ax : fig.axes) {
      const auto more = area_texts(fig, ax);
      texts.insert(texts.end(), more.begin(), more.end());
      // The legend box is checked only where an axes has one, for example the barh chart with
      // legend set.
      if (!ax.legend.empty()) {
        EXPECT_TRUE(image.contains(legend_box(fig, ax).box)) << chart.name;
      }
    }
    for (const PlacedText& t : texts) {
      // Empty texts have nothing visible, so their boxes are not checked.
      if (t.text.empty()) continue;
      EXPECT_TRUE(image.contains(t.box))
          << chart.name << ": '" << t.text << "' at " << t.box.left() << "," << t.box.top() << " "
          << t.box.width() << "x" << t.box.height();
    }
  }
}

}  // namespace
}  // namespace plotDB
