\name{smpdb}
\alias{smpdb}
\alias{kegg}
\title{SMPDB and KEGG pathways}
\description{
  \code{smpdb} gives the SMPDB pathways of HMDB accessions (\command{metaweave-cli smpdb});
  \code{kegg} the KEGG pathways of the compounds of LMDB, T3DB or ReSpect accessions
  (\command{metaweave-cli kegg}).
}
\usage{
smpdb(ids, filter = NULL, images_to = NULL, members = FALSE, ...)
kegg(source, ids, ...)
}
\arguments{
  \item{ids}{the accessions, as \code{\link{lookup}} takes them.}
  \item{filter}{\code{"physiological"}, \code{"metabolic"}, \code{"signaling"},
    \code{"drug-metabolism"}, \code{"drug-action"} or \code{"disease"}.}
  \item{images_to}{a folder for each pathway's image (\file{SMP....svg}), listed by
    \code{\link{written_files}}.}
  \item{members}{\code{TRUE}: list each pathway's small molecules too.}
  \item{source}{\code{"lmdb"}, \code{"t3db"} or \code{"respect"}.}
  \item{...}{the settings: see \code{\link{metaweave_settings}}.}
}
\value{
  A \code{metaweave_result}. \code{smpdb}: the tidy tables \code{smpdb_pathways} (by SMPDB
  id), \code{smpdb_accession_pathways} and, with \code{members}, \code{smpdb_members};
  \code{kegg}: \code{kegg_pathways}, the compounds and their pathways with each map's id.
}
\examples{
ids <- read.csv(demo_ids_file())
names(smpdb(ids$IDs_HMDB, demo = TRUE, progress = FALSE))
names(kegg("lmdb", ids$IDs_LMDB, demo = TRUE, progress = FALSE))
}
