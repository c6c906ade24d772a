/*
 * Builds the About text as HTML and shows it in a label with clickable links. Each site in
 * site_table is listed with its home page. When the window's current settings read a site at
 * another address, as in demo mode, that address follows.
 */
#include "app/gui/about_dialog.h"

#include <QLabel>

#include "app/gui/menu_settings.h"
#include "app/gui/text_box.h"
#include "clients/core/sites.h"
#include "clients/core/version.h"

namespace metaweave::gui {

namespace {

QString about_text() {
  QString html = QString(
                     "<h3>Metaweave %1</h3>"
                     "<p>Links public databases of small molecules and pathways and writes "
                     "what their pages hold as CSV tables on your disk.</p>"
                     "<p>Free software under the MIT licence.</p><p>It reads:</p><ul>")
                     .arg(kVersion);
  const Sites in_force = window_run_settings().sites;
  for (const SiteRow& site : site_table()) {
    // Escaped because the base comes from settings and goes into HTML.
    const QString reads = QString::fromStdString(in_force.*site.base).toHtmlEscaped();
    html += QString("<li>%1: <a href=\"%2\">%2</a>").arg(site.title, site.home_page);
    // For example, a demo run reads at a loopback base that differs from the home page, so the
    // extra line appears.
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
    // The text can be selected and its links followed from the keyboard or the mouse.
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return text;
  });
}

}  // namespace metaweave::gui
