# Running a command of the program in this process: its words, its inputs by option name, the
# accessions, and the call's settings, as values. R's thread waits while the command runs on
# a thread of its own; it shows the progress, takes an interrupt, and gets the outcome.

# The progress a user sees without asking: the progress package's bar where it is installed,
# else R's text bar on the console (not in a script's log, where neither is a terminal).
.shown_progress <- function() {
  percent <- 0
  said <- ""
  if (requireNamespace("progress", quietly = TRUE)) {
    bar <- progress::progress_bar$new(format = ":percent [:bar] :what", total = 100,
                                      clear = FALSE, show_after = 0.5, width = 100)
    done <- FALSE
    show <- function(value, message) {
      if (done || (value == percent && message == said)) return(invisible())
      # A message of one width, so that the bar keeps its length as the messages change.
      bar$update(min(value, 100) / 100, tokens = list(what = formatC(substr(message, 1, 45), width = -45)))
      done <<- value >= 100
    }
    close <- function() if (!done) bar$terminate()
  } else if (interactive() || isatty(stderr())) {
    bar <- utils::txtProgressBar(min = 0, max = 100, style = 3, file = stderr())
    show <- function(value, message) utils::setTxtProgressBar(bar, value)
    close <- function() close(bar)
  } else {
    show <- function(value, message) invisible()
    close <- function() invisible()
  }
  # The bar is drawn with interrupts held back: a Ctrl-C that comes while it is drawn is taken
  # once it is drawn, by the run's own wait, which stops the run and says how far it came.
  list(report = function(stage, done, total, message, value) suspendInterrupts({
    value <- max(percent, min(100, value))
    show(value, message)
    percent <<- value
    said <<- message
  }), close = close)
}

# The progress argument: TRUE (the default) a bar, FALSE none, or a function called as
# progress(stage, done, total, message) while the run goes.
.progress_of <- function(progress) {
  if (is.null(progress) || isTRUE(progress)) return(.shown_progress())
  if (isFALSE(progress)) return(list(report = NULL, close = function() invisible()))
  if (!is.function(progress)) {
    .wrong_type("progress", "TRUE (a bar), FALSE (none) or a function", progress)
  }
  list(report = function(stage, done, total, message, value) progress(stage, done, total, message),
       close = function() invisible())
}

# A call: the command's words, its inputs (a named list: a text, a flag, or list(texts) for an
# option given several times), the function that asks and how its user wrote the call.
.call <- function(command, inputs, invocation) {
  list(command = command, inputs = inputs, invocation = invocation)
}

# The inputs given, by the option's name ("parent_mass" -> "parent-mass"); NULL and FALSE
# leave an option out.
.inputs <- function(...) {
  given <- list(...)
  keep <- !vapply(given, function(v) is.null(v) || isFALSE(v), TRUE)
  given <- given[keep]
  names(given) <- gsub("_", "-", names(given), fixed = TRUE)
  given
}

.invocation <- function(call) {
  paste0("metaweave::", paste(deparse(call, width.cutoff = 500L), collapse = " "))
}

.run <- function(call, options, accessions = NULL, failures_raise = TRUE) {
  settings <- .settings(options, call$invocation)
  display <- .progress_of(options$progress)
  inputs <- call$inputs
  listed <- NULL
  if (!is.null(accessions)) {
    if (!is.null(accessions$path)) inputs$ids <- accessions$path else listed <- accessions$listed
  }
  outcome <- tryCatch(
    .Call(.C_metaweave_run, call$command, inputs, listed, "ids.csv", settings, display$report),
    finally = display$close())
  if (isTRUE(outcome$interrupted)) .interrupted(outcome)
  if (outcome$code == 2L) .refuse(outcome$failure)
  if (outcome$code == 1L && failures_raise) {
    class <- if (isTRUE(outcome$unreachable)) "metaweave_site_unreachable" else "metaweave_run_failed"
    stop(.condition(class, outcome$failure))
  }
  outcome
}

# The user interrupted the run, which has stopped, writing no file half: an interrupt, as R's
# own, that says how far the run came ("stopped: 60 of 300 pages read and kept; the same
# command goes on from there"). A handler of "interrupt" gets it; without one it ends the call
# as Ctrl-C does.
.interrupted <- function(outcome) {
  said <- if (nzchar(outcome$stopped)) paste0("stopped: ", outcome$stopped) else "stopped"
  condition <- structure(class = c("metaweave_stopped", "interrupt", "condition"),
                         list(message = said, call = NULL))
  signalCondition(condition)
  message("metaweave: ", said)
  invokeRestart("abort")
}

.result <- function(outcome, tidy) {
  tables <- if (tidy && length(outcome$tidy)) outcome$tidy else outcome$tables
  structure(tables,
            class = c("metaweave_result", "list"),
            not_read = outcome$not_read,
            fates = outcome$fates,
            unreadable = outcome$unreadable,
            notices = outcome$notices,
            notes = outcome$notes,
            files = character())
}

# For a run that takes no accessions (ids = NULL is the user's, and refused).
.no_ids <- structure(list(), class = "metaweave_no_ids")
.accessions_of <- function(ids) if (inherits(ids, "metaweave_no_ids")) NULL else .accessions(ids)

.tables_run <- function(call, options, ids = .no_ids) {
  # The run writes its files into a scratch folder, which goes with the call; its tables come
  # back as values.
  accessions <- .accessions_of(ids)
  scratch <- tempfile("metaweave-")
  dir.create(scratch)
  on.exit(unlink(scratch, recursive = TRUE, force = TRUE), add = TRUE)
  call$inputs$out <- file.path(scratch, "out")
  outcome <- .run(call, options, accessions)
  result <- .result(outcome, .tables_wanted(options) == "tidy")
  if (!is.null(accessions)) attr(result, "notes") <- c(accessions$notes, attr(result, "notes"))
  result
}

.files_run <- function(call, options, out, ids = .no_ids, suffixes = c("png", "svg")) {
  # Files the user keeps (charts, images): written in a scratch folder inside `out`, then moved
  # into it whole; written_files() lists exactly what the run wrote.
  if (!.is_path(out)) .wrong_type("out", "a folder (text)", out)
  accessions <- .accessions_of(ids)
  out <- path.expand(as.character(out))
  dir.create(out, showWarnings = FALSE, recursive = TRUE)
  scratch <- tempfile(".metaweave-", tmpdir = out)
  dir.create(scratch)
  on.exit(unlink(scratch, recursive = TRUE, force = TRUE), add = TRUE)
  call$inputs$out <- enc2utf8(file.path(scratch, "out"))
  outcome <- .run(call, options, accessions)
  result <- .result(outcome, .tables_wanted(options) == "tidy")
  moved <- character()
  for (written in outcome$files) {
    if (tolower(tools::file_ext(written)) %in% suffixes && file.exists(written)) {
      target <- file.path(out, basename(written))
      if (file.rename(written, target)) moved <- c(moved, target)
    }
  }
  attr(result, "files") <- moved
  if (!is.null(accessions)) attr(result, "notes") <- c(accessions$notes, attr(result, "notes"))
  result
}
