\name{visualize}
\alias{visualize}
\title{Charts of where metabolites occur and of their predicted properties}
\description{
  Draws the charts of where the metabolites occur (route of exposure, source, organs, places
  in the cell, cells, biofluids, biospecimens, tissues) and of their predicted water
  solubility and pKa, as PNG files in \code{out} (\command{metaweave-cli visualize}).
}
\usage{
visualize(db, ids, out, disposition = FALSE, biological = FALSE, predicted = FALSE,
          style = NULL, dpi = NULL, color = NULL, transparent = FALSE, ...)
}
\arguments{
  \item{db}{\code{"hmdb"} (with at least one of \code{disposition}, \code{biological},
    \code{predicted}), \code{"lmdb"}, \code{"ymdb"}, \code{"t3db"} or \code{"all"}.}
  \item{ids}{the accessions, as \code{\link{lookup}} takes them.}
  \item{out}{the folder of the charts; \code{\link{written_files}} lists them.}
  \item{disposition, biological, predicted}{(hmdb) the charts of these sections.}
  \item{style}{\code{"pastel"} (the default), \code{"classic"}, \code{"whitegrid"},
    \code{"grayscale"} or \code{"dark_background"}.}
  \item{dpi}{a whole number (600).}
  \item{color}{a colour name or \code{"#rrggbb"} (blue).}
  \item{transparent}{\code{TRUE}: no background.}
  \item{...}{the settings: see \code{\link{metaweave_settings}}.}
}
\value{
  A \code{metaweave_result} whose tidy tables \code{chart_counts} and \code{chart_values} are
  the numbers the charts draw.
}
\examples{
charts <- visualize("hmdb", c("HMDB0000122", "HMDB0000064"), tempfile(), predicted = TRUE,
                    dpi = 72, demo = TRUE, progress = FALSE)
written_files(charts)
charts$chart_values
}
