\name{respect_records}
\alias{respect_records}
\alias{respect_keyword}
\alias{respect_peaks}
\title{ReSpect spectrum records, keyword search and peak charts}
\description{
  \code{respect_records} gives the ReSpect spectrum records of the accessions
  (\command{metaweave-cli respect records}); \code{respect_keyword} the records that ReSpect's
  search by name, formula or exact mass finds (\command{metaweave-cli respect keyword});
  \code{respect_peaks} draws the peak chart of each accession as \file{ACCESSION.png} in
  \code{out} (\command{metaweave-cli respect peaks}).
}
\usage{
respect_records(ids, ...)
respect_keyword(name = NULL, formula = NULL, exactmass = NULL, tolerance = NULL, ...)
respect_peaks(ids, out, dpi = NULL, ...)
}
\arguments{
  \item{ids}{the accessions, as \code{\link{lookup}} takes them.}
  \item{name, formula}{text to search for.}
  \item{exactmass, tolerance}{numbers or their text.}
  \item{out}{the folder of the charts; \code{\link{written_files}} lists them.}
  \item{dpi}{a whole number (600).}
  \item{...}{the settings: see \code{\link{metaweave_settings}}.}
}
\value{
  A \code{metaweave_result}: the records' \code{respect_fields} (record, field, position,
  value) and \code{respect_peaks}.
}
\examples{
ids <- read.csv(demo_ids_file())
records <- respect_records(ids$IDs_respectDB, demo = TRUE, progress = FALSE)
head(records$respect_peaks)
charts <- respect_peaks(ids$IDs_respectDB[1], tempfile(), dpi = 72, demo = TRUE,
                        progress = FALSE)
written_files(charts)
}
