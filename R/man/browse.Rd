\name{browse}
\alias{browse}
\title{The sites' browse catalogues}
\description{
  A browse catalogue of the sites (\command{metaweave-cli browse}).
}
\usage{
browse(operation, ...)
}
\arguments{
  \item{operation}{\code{"BroDis"}, \code{"Biospecimen"}, \code{"Bioclass"},
    \code{"BioBro"}, \code{"MetaboBro"}, \code{"ClassBro"}, \code{"BroComp"},
    \code{"BroCat"}, or \code{"structures"} (with \code{accession} and \code{out}: the
    structure image, listed by \code{\link{written_files}}).}
  \item{...}{the catalogue's filters by name (\code{status = "x"} for \code{--status x}, a
    character vector for a filter of several values, \code{TRUE} for a filter alone), and the
    settings: see \code{\link{metaweave_settings}}.}
}
\value{A \code{metaweave_result} with the catalogue's tables, typed.}
\examples{
catalogue <- browse("BroCat", demo = TRUE, progress = FALSE)
names(catalogue)
}
