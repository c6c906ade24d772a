\name{doctor}
\alias{doctor}
\title{Check what each site's pages hold}
\description{
  Reads a page of each kind from each site and checks that it holds what the runs read
  from it (\command{metaweave-cli doctor}).
}
\usage{
doctor(sites = NULL, ...)
}
\arguments{
  \item{sites}{the sites to check, such as \code{c("hmdb", "kegg")}; all when
    \code{NULL}. A named vector gives their addresses instead, as \code{sites} of
    \code{\link{metaweave_settings}}.}
  \item{...}{the settings: see \code{\link{metaweave_settings}}.}
}
\value{A data frame of \code{probe} and \code{verdict} (\code{"ok"}, or what is wrong).}
\examples{
doctor(c("hmdb", "kegg"), demo = TRUE, progress = FALSE)
}
