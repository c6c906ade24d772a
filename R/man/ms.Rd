\name{ms}
\alias{ms}
\alias{msms}
\title{MS and MS/MS searches}
\description{
  The site's MS search (\command{metaweave-cli ms}) and MS/MS search
  (\command{metaweave-cli msms}).
}
\usage{
ms(db, masses, adducts, mode, tolerance, unit, ...)
msms(db, peaks, parent_mass, parent_tolerance, parent_unit, mode, cid, mz_tolerance,
     mz_unit, predicted = FALSE, ...)
}
\arguments{
  \item{db}{\code{"hmdb"}, \code{"lmdb"}, \code{"ymdb"} or \code{"t3db"}, as the site
    offers the search.}
  \item{masses}{daltons: a numeric vector, or their text separated by commas or line breaks
    (at most 700).}
  \item{adducts}{as the site names them, such as \code{c("M+H", "M+Na")}.}
  \item{mode}{\code{"positive"}, \code{"negative"} or (ms) \code{"neutral"}.}
  \item{tolerance, parent_tolerance, mz_tolerance}{numbers or their text.}
  \item{unit, parent_unit, mz_unit}{\code{"Da"} or \code{"ppm"}.}
  \item{peaks}{a two-column matrix or data frame of m/z and intensity, or their text
    (\code{"41.5 0.2, 60.1 1"}).}
  \item{parent_mass}{the parent ion's mass.}
  \item{cid}{\code{"low"}, \code{"med"} or \code{"high"}.}
  \item{predicted}{\code{TRUE}: search the predicted spectra too.}
  \item{...}{the settings: see \code{\link{metaweave_settings}}.}
}
\value{A \code{metaweave_result} whose tidy table is \code{ms_matches} (ms) or
  \code{msms_matches} (msms).}
\examples{
ms("hmdb", c(181.0707, 147.0764), "M+H", "positive", 0.05, "Da", demo = TRUE,
   progress = FALSE)$ms_matches
}
