\name{lookup}
\alias{lookup}
\title{Every entry-page section of each accession}
\description{
  Reads the entry page of each accession and gives its general information, properties,
  concentrations, synonyms, pathways and locations (\command{metaweave-cli lookup}).
}
\usage{
lookup(db, ids, ...)
}
\arguments{
  \item{db}{\code{"hmdb"}, \code{"lmdb"}, \code{"ymdb"}, \code{"t3db"}, or \code{"all"}
    (each accession from its own database, by its prefix).}
  \item{ids}{the accessions: a character vector or factor (\code{NA}, a data frame's gap, is
    skipped with a note), or the path of an IDs file (one that exists, or that names a
    \file{.csv}, \file{.tsv} or \file{.txt} file). Every run that takes \code{ids} takes them
    so.}
  \item{...}{the settings: see \code{\link{metaweave_settings}}.}
}
\value{
  A \code{metaweave_result}: a named list of data frames. The tidy tables are
  \code{accessions} (one row per accession asked: its database, its fate and its general
  information, masses as numbers in daltons, dates as \code{POSIXct} in UTC),
  \code{properties}, \code{concentrations} (the value apart from its unit, its plus-minus and
  range, and its condition), \code{synonyms}, \code{pathways} (with their SMPDB and KEGG ids)
  and \code{locations}. Each table's \code{"fields"} attribute gives its fields' types, units
  and descriptions. \code{\link{fates}} gives the accessions the result lacks.
}
\examples{
result <- lookup("hmdb", c("HMDB0000122", "HMDB0000064"), demo = TRUE, progress = FALSE)
result$accessions[, c("accession", "common_name", "monoisotopic_molecular_weight")]
subset(result$properties, property == "Water Solubility", c(accession, kind, value, unit))
files <- lookup("hmdb", "HMDB0000122", demo = TRUE, progress = FALSE, tables = "files")
names(files)
}
