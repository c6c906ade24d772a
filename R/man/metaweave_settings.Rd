\name{metaweave_settings}
\alias{metaweave_settings}
\alias{metaweave_input_refused}
\alias{metaweave_site_unreachable}
\alias{metaweave_run_failed}
\title{The settings every run takes, and the conditions it signals}
\description{
  Every run takes its settings as arguments in its \code{...}; what a call leaves out is the
  environment's as it is at that call (\env{METAWEAVE_HMDB_SITE} and the others,
  \env{METAWEAVE_CACHE}), else the program's defaults. Each call's settings are its own.
}
\arguments{
  \item{sites}{this call's base address of sites, a named character vector such as
    \code{c(hmdb = "https://mirror.example/hmdb")}; the names are \code{hmdb}, \code{lmdb},
    \code{ymdb}, \code{t3db}, \code{smpdb}, \code{kegg}, \code{respect} and \code{about}.}
  \item{rate}{at most this many requests a second: one number for every site of the call, or
    a named numeric vector by site, such as \code{c(hmdb = 2)}; 0: no limit.}
  \item{cache}{\code{TRUE} (the default): keep pages across runs in the user's cache folder;
    \code{FALSE}: keep none; a folder: keep them there.}
  \item{max_age}{a kept page older than this is asked for again: text (\code{"12h"},
    \code{"30m"}, \code{"7d"}), a number of days, or a \code{difftime}.}
  \item{offline}{\code{TRUE}: read only kept pages, ask the sites for nothing.}
  \item{strict}{\code{TRUE}: pages laid out unlike the site's usual page count as unreadable.}
  \item{record}{the path of a record of the run to write (JSON).}
  \item{demo}{\code{TRUE}: the bundled sample sites instead of the public ones.}
  \item{progress}{\code{TRUE} (the default): a bar on the console while the run goes (the
    \pkg{progress} package's where it is installed, else R's text bar); \code{FALSE}: none; a
    function: called as \code{progress(stage, done, total, message)} as the run goes.}
  \item{tables}{\code{"tidy"} (the default): the tidy tables, typed; \code{"files"}: the
    tables of the files the run writes, by file name, each with the file's first column (its
    row labels, left unnamed by the file) as \code{row_label}, columns whose cells all read as
    numbers as numeric, the others as character, \code{NA} where a cell is empty.}
}
\section{Conditions}{
  Input refused before any request (an argument of the wrong type, a field, a setting, the
  IDs) signals an error of class \code{metaweave_input_refused}; a run whose sites cannot be
  reached, \code{metaweave_site_unreachable}; any other failure, \code{metaweave_run_failed}.
  Each is also a \code{metaweave_error} and an \code{error}, with the run's own message.
  Pages that could not be read, or were laid out unlike the site's usual page, raise none:
  \code{\link{fates}} and \code{\link{unreadable}} tell them.

  An interrupt (Ctrl-C, or Esc in RStudio) stops the run within about a second, leaving no
  file half written, and signals an \code{interrupt} condition (also of class
  \code{metaweave_stopped}) whose message says how far the run came: \dQuote{stopped: 60 of
  300 pages read and kept; the same command goes on from there}: the same call goes on from
  there. Without a handler it ends the call as Ctrl-C does.
}
\examples{
tryCatch(lookup("hmdb", 42, demo = TRUE),
         metaweave_input_refused = function(e) conditionMessage(e))
result <- lookup("hmdb", c("HMDB0000122", "HMDB0000064"), demo = TRUE, rate = 5,
                 cache = FALSE, progress = FALSE)
}
\keyword{misc}
