#include "app/gui/about_dialog.h"

#include <QLabel>

#include "app/gui/text_box.h"
#include "clients/core/sites.h"
#include "clients/core/version.h"

namespace metaweave::gui {

namespace {

struct SiteRow {
  const char* name;
  const char* home_page;
  std::string (*reads)();
};

const SiteRow kSites[] = {
    {"HMDB, the Human Metabolome Database", "https://hmdb.ca", hmdb_site},
    {"LMDB, the Livestock Metabolome Database", "https://lmdb.ca", lmdb_site},
    {"YMDB, the Yeast Metabolome Database", "https://www.ymdb.ca", ymdb_site},
    {"T3DB, the Toxin and Toxin Target Database", "http://www.t3db.ca", t3db_site},
    {"SMPDB, the Small Molecule Pathway Database", "https://smpdb.ca", smpdb_site},
    {"KEGG, through its REST service", "https://www.kegg.jp", kegg_rest},
    {"ReSpect, MSn spectra for phytochemicals", "http://spectra.psc.riken.jp", respect_site},
};

QString about_text() {
  QString html = QString(
                     "<h3>Metaweave %1</h3>"
                     "<p>Links public databases of small molecules and pathways and writes "
                     "what their pages hold as CSV tables on your disk.</p>"
                     "<p>Free software under the MIT licence.</p><p>It reads:</p><ul>")
                     .arg(kVersion);
  for (const SiteRow& site : kSites) {
    const QString reads = QString::fromStdString(site.reads()).toHtmlEscaped();
    html += QString("<li>%1: <a href=\"%2\">%2</a>").arg(site.name, site.home_page);
    if (reads != site.home_page) html += QString("<br>read at <tt>%1</tt>").arg(reads);
    html += "</li>";
  }
  html +=
      "</ul><p>Started with <tt>--demo</tt>, Metaweave serves sample pages of the metabolome "
      "sites itself on a loopback address (shown above as where each site is read) and "
      "<tt>demo/ids.csv</tt> lists their accessions.</p>";
  return html;
}

}  // namespace

void show_about(QWidget* parent) {
  show_text_box(parent, "About", "About Metaweave", [](QWidget* window) -> QWidget* {
    auto* text = new QLabel(about_text(), window);
    text->setObjectName("about text");
    text->setOpenExternalLinks(true);
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return text;
  });
}

}  // namespace metaweave::gui
