\name{metaweave-package}
\alias{metaweave-package}
\alias{metaweave}
\alias{demo_ids_file}
\docType{package}
\title{Metaweave: metabolome database runs as data frames}
\description{
  The runs of the Metaweave program in R's process. Each function runs what the
  \command{metaweave-cli} subcommand of the same name runs, paced, retried and with its pages
  kept as the program keeps them, and returns a named list of data frames: by default the
  run's tidy tables, long and typed (numbers apart from their units and ranges, \code{NA} for
  missing, identifiers as text, one row per accession asked with its fate), as
  \command{metaweave-cli --tidy} writes them; with \code{tables = "files"}, the tables of the
  files the run writes, by file name.

  The runs: \code{\link{lookup}} (every entry-page section of each accession),
  \code{\link{search}} and \code{\link{mass}} (text and molecular-weight searches),
  \code{\link{ms}} and \code{\link{msms}}, \code{\link{smpdb}} and \code{\link{kegg}}
  (pathways), \code{\link{respect_records}}, \code{\link{respect_keyword}} and
  \code{\link{respect_peaks}} (ReSpect), \code{\link{visualize}} (charts), \code{\link{browse}}
  (the sites' catalogues) and \code{\link{doctor}} (a check of the sites' pages).
  Their settings (sites, rate, page store, demo) are on \code{\link{metaweave_settings}};
  what a result holds beside its tables on \code{\link{fates}}.

  \code{demo_ids_file()} gives the path of the bundled sample IDs file, with a column for
  every database, whose accessions the demo's sample sites (\code{demo = TRUE}) hold.
}
\usage{
demo_ids_file()
}
\value{\code{demo_ids_file}: the path of the file.}
\examples{
ids <- read.csv(demo_ids_file())
result <- lookup("hmdb", ids$IDs_HMDB, demo = TRUE, progress = FALSE)
result$accessions[, c("accession", "common_name", "average_molecular_weight")]
}
\keyword{package}
