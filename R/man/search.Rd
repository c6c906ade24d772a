\name{search}
\alias{search}
\alias{mass}
\title{Text and molecular-weight searches}
\description{
  \code{search} gives what the site's text search finds (\command{metaweave-cli search});
  \code{mass} the metabolites whose mass lies from \code{lo} to \code{hi} daltons
  (\command{metaweave-cli mass}). Attaching the package masks \code{base::search}; called
  without arguments, \code{search()} is still base's, the list of attached packages.
}
\usage{
search(db, query, searcher = NULL, ...)
mass(db, lo, hi, type = NULL, status = NULL, ...)
}
\arguments{
  \item{db}{\code{"hmdb"}, \code{"lmdb"}, \code{"ymdb"}, \code{"t3db"} or \code{"all"}.}
  \item{query}{the text to search for, sent as typed.}
  \item{searcher}{(hmdb only) \code{"metabolites"} (the default), \code{"diseases"},
    \code{"pathways"}, \code{"proteins"} or \code{"reactions"}.}
  \item{lo, hi}{the range in daltons: numbers or their text.}
  \item{type}{\code{"molecular"} (the average mass, the default) or \code{"monoisotopic"}.}
  \item{status}{(hmdb, lmdb) \code{"quantified"} (the default), \code{"detected"} or
    \code{"expected"}.}
  \item{...}{the settings: see \code{\link{metaweave_settings}}.}
}
\value{A \code{metaweave_result} whose tidy table is \code{results}.}
\examples{
metaweave::search("hmdb", "glucose", demo = TRUE, progress = FALSE)$results
mass("hmdb", 50, 200, demo = TRUE, progress = FALSE)$results
}
