# The runs: each runs what the metaweave-cli subcommand of the same name runs, and takes the
# settings of metaweave_settings in `...`.

.text <- function(argument, value, forms = "text") {
  if (!.is_text(value)) .wrong_type(argument, forms, value)
  enc2utf8(value)
}

.optional_text <- function(argument, value) if (is.null(value)) NULL else .text(argument, value)

# A number as the dialog's field would hold it typed; text as it is.
.number_text <- function(argument, value) {
  if (.is_number(value)) return(as.character(value))
  if (.is_text(value)) return(value)
  .wrong_type(argument, "a number or its text", value)
}

.optional_number <- function(argument, value) {
  if (is.null(value)) NULL else .number_text(argument, value)
}

# Items one a line, as the dialog's field holds them: a vector of them, or their text
# separated by commas or line breaks.
.items <- function(argument, values, forms) {
  if (.is_text(values)) return(enc2utf8(values))
  if (!is.atomic(values) || length(values) == 0 || anyNA(values)) {
    .wrong_type(argument, forms, values)
  }
  paste(if (is.numeric(values)) as.character(values) else enc2utf8(values), collapse = "\n")
}

.flag <- function(argument, value) {
  if (!.is_flag(value)) .wrong_type(argument, "TRUE or FALSE", value)
  value
}

.db <- function(db, argument = "db") .text(argument, db, 'a database name, such as "hmdb"')

lookup <- function(db, ids, ...) {
  call <- .call("lookup", .inputs(database = .db(db)), .invocation(match.call()))
  .tables_run(call, list(...), ids)
}

search <- function(db, query, searcher = NULL, ...) {
  # Attached, this masks base::search(), which R's own tools and many scripts call without
  # arguments to list the attached packages: that call is still base's.
  if (missing(db) && missing(query) && is.null(searcher) && ...length() == 0) {
    return(base::search())
  }
  inputs <- .inputs(database = .db(db), query = .text("query", query),
                    searcher = .optional_text("searcher", searcher))
  .tables_run(.call("search", inputs, .invocation(match.call())), list(...))
}

mass <- function(db, lo, hi, type = NULL, status = NULL, ...) {
  inputs <- .inputs(database = .db(db), from = .number_text("lo", lo),
                    to = .number_text("hi", hi), type = .optional_text("type", type),
                    status = .optional_text("status", status))
  .tables_run(.call("mass", inputs, .invocation(match.call())), list(...))
}

ms <- function(db, masses, adducts, mode, tolerance, unit, ...) {
  inputs <- .inputs(database = .db(db),
                    masses = .items("masses", masses, "masses (a numeric vector) or their text"),
                    adducts = .items("adducts", adducts, 'adducts (such as c("M+H")) or their text'),
                    mode = .text("mode", mode), tolerance = .number_text("tolerance", tolerance),
                    unit = .text("unit", unit))
  .tables_run(.call("ms", inputs, .invocation(match.call())), list(...))
}

# Peaks: a matrix or data frame of m/z and intensity, or their text ("41.5 0.2, 60.1 1").
.peaks <- function(peaks) {
  if (.is_text(peaks)) return(enc2utf8(peaks))
  forms <- 'a two-column matrix or data frame of m/z and intensity, or their text ("41.5 0.2, 60.1 1")'
  if (!(is.matrix(peaks) || is.data.frame(peaks)) || ncol(peaks) != 2 || nrow(peaks) == 0) {
    .wrong_type("peaks", forms, peaks)
  }
  mz <- peaks[, 1]
  intensity <- peaks[, 2]
  if (!is.numeric(mz) || !is.numeric(intensity) || anyNA(mz) || anyNA(intensity)) {
    .wrong_type("peaks", forms, peaks)
  }
  paste(as.character(mz), as.character(intensity), collapse = "\n")
}

msms <- function(db, peaks, parent_mass, parent_tolerance, parent_unit, mode, cid,
                 mz_tolerance, mz_unit, predicted = FALSE, ...) {
  inputs <- .inputs(database = .db(db), peaks = .peaks(peaks),
                    parent_mass = .number_text("parent_mass", parent_mass),
                    parent_tolerance = .number_text("parent_tolerance", parent_tolerance),
                    parent_unit = .text("parent_unit", parent_unit), mode = .text("mode", mode),
                    cid = .text("cid", cid),
                    mz_tolerance = .number_text("mz_tolerance", mz_tolerance),
                    mz_unit = .text("mz_unit", mz_unit), predicted = .flag("predicted", predicted))
  .tables_run(.call("msms", inputs, .invocation(match.call())), list(...))
}

smpdb <- function(ids, filter = NULL, images_to = NULL, members = FALSE, ...) {
  inputs <- .inputs(filter = .optional_text("filter", filter),
                    members = .flag("members", members), images = !is.null(images_to))
  call <- .call("smpdb", inputs, .invocation(match.call()))
  if (is.null(images_to)) return(.tables_run(call, list(...), ids))
  .files_run(call, list(...), images_to, ids, "svg")
}

kegg <- function(source, ids, ...) {
  call <- .call("kegg", .inputs(database = .db(source, "source")), .invocation(match.call()))
  .tables_run(call, list(...), ids)
}

respect_records <- function(ids, ...) {
  .tables_run(.call(c("respect", "records"), list(), .invocation(match.call())), list(...), ids)
}

respect_keyword <- function(name = NULL, formula = NULL, exactmass = NULL, tolerance = NULL, ...) {
  inputs <- .inputs(name = .optional_text("name", name),
                    formula = .optional_text("formula", formula),
                    exactmass = .optional_number("exactmass", exactmass),
                    tolerance = .optional_number("tolerance", tolerance))
  .tables_run(.call(c("respect", "keyword"), inputs, .invocation(match.call())), list(...))
}

respect_peaks <- function(ids, out, dpi = NULL, ...) {
  inputs <- .inputs(dpi = .optional_number("dpi", dpi))
  .files_run(.call(c("respect", "peaks"), inputs, .invocation(match.call())), list(...), out, ids)
}

visualize <- function(db, ids, out, disposition = FALSE, biological = FALSE, predicted = FALSE,
                      style = NULL, dpi = NULL, color = NULL, transparent = FALSE, ...) {
  inputs <- .inputs(database = .db(db), disposition = .flag("disposition", disposition),
                    biological = .flag("biological", biological),
                    predicted = .flag("predicted", predicted),
                    transparent = .flag("transparent", transparent),
                    style = .optional_text("style", style), dpi = .optional_number("dpi", dpi),
                    color = .optional_text("color", color))
  .files_run(.call("visualize", inputs, .invocation(match.call())), list(...), out, ids)
}

browse <- function(operation, ...) {
  given <- list(...)
  options <- given[names(given) %in% .call_names]
  filters <- given[!names(given) %in% .call_names]
  out <- filters$out
  filters$out <- NULL
  inputs <- list()
  for (key in names(filters)) {
    value <- filters[[key]]
    option <- gsub("_", "-", key, fixed = TRUE)
    if (.is_flag(value) || .is_text(value)) {
      inputs[[option]] <- if (is.character(value)) enc2utf8(value) else value
    } else if (is.character(value) && length(value) > 1 && !anyNA(value)) {
      inputs[[option]] <- list(enc2utf8(value))
    } else if (!is.null(value)) {
      .wrong_type(key, "text, a character vector, or TRUE", value)
    }
  }
  call <- .call(c("browse", .text("operation", operation)), inputs, .invocation(match.call()))
  if (!is.null(out)) return(.files_run(call, options, out))
  .tables_run(call, options)
}

doctor <- function(sites = NULL, ...) {
  options <- list(...)
  if (!is.null(names(sites)) && all(nzchar(names(sites)))) {
    # The sites' addresses, as every function takes them.
    options$sites <- sites
    sites <- NULL
  }
  if (!is.null(sites) && (!is.character(sites) || anyNA(sites))) {
    .wrong_type("sites", 'site names, such as c("hmdb", "kegg")', sites)
  }
  inputs <- if (length(sites)) list(sites = list(enc2utf8(sites))) else list()
  # A probe that fails is part of the report, not an error of the call.
  outcome <- .run(.call("doctor", inputs, .invocation(match.call())), options,
                  failures_raise = FALSE)
  if (nrow(outcome$checks) == 0 && outcome$code != 0L) {
    stop(.condition("metaweave_run_failed", outcome$failure))
  }
  outcome$checks
}
