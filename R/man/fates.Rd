\name{fates}
\alias{fates}
\alias{unreadable}
\alias{not_found}
\alias{notices}
\alias{written_files}
\alias{print.metaweave_result}
\title{What a run's result holds beside its tables}
\description{
  A run's result is a named list of data frames (class \code{metaweave_result}); these give
  what it tells beside them.
}
\usage{
fates(result)
unreadable(result)
not_found(result)
notices(result)
written_files(result)
\method{print}{metaweave_result}(x, ...)
}
\arguments{
  \item{result, x}{a run's result.}
  \item{...}{not used.}
}
\value{
  \code{fates}: a data frame of the accessions the result lacks, one row each:
  \code{accession}, \code{database}, \code{fate} (\code{"not found"}: the site holds no such
  entry; \code{"could not be read"}: not read after its tries), \code{http_status} and
  \code{reason}; its \code{"counts"} attribute counts every fate of the list (read, not
  found, could not be read, laid out otherwise). The tidy table \code{accessions} has the
  fate of every accession asked.

  \code{unreadable}: a data frame of the pages that could not be read after their tries:
  \code{accession}, \code{url}, \code{reason}, \code{http_status}, \code{file} (the file the
  run read it for) and \code{description}.

  \code{not_found}: the accessions the site does not hold. \code{notices}: the pages laid out
  unlike the site's usual page, which were read. \code{written_files}: the paths of the charts
  and images the run wrote.
}
\examples{
result <- lookup("hmdb", c("HMDB0000122", "HMDB9999999"), demo = TRUE, progress = FALSE)
result
fates(result)
not_found(result)
}
