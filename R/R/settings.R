# A call's settings, from its arguments: each checked here, before anything starts; what the
# call leaves out is the environment's as it is at the call, read by the run.

.setting_names <- c("sites", "rate", "cache", "max_age", "offline", "strict", "record", "demo")
.call_names <- c(.setting_names, "progress", "tables")

.is_number <- function(value) is.numeric(value) && length(value) == 1 && !is.na(value)
.is_flag <- function(value) is.logical(value) && length(value) == 1 && !is.na(value)
.is_text <- function(value) is.character(value) && length(value) == 1 && !is.na(value)
.is_path <- function(value) .is_text(value) || inherits(value, "fs_path")

.site_key <- function(argument, key) {
  if (!key %in% .site_keys()) {
    .refuse(sprintf("%s: no site \"%s\"; the sites are %s", argument, key,
                    paste(.site_keys(), collapse = ", ")))
  }
  key
}

# Named values (a named vector or list), each checked by `check`.
.named <- function(argument, value, forms, check) {
  keys <- names(value)
  if (is.null(keys) || any(!nzchar(keys)) || !(is.list(value) || is.atomic(value))) {
    .wrong_type(argument, forms, value)
  }
  items <- lapply(seq_along(value), function(i) {
    check(sprintf("%s[[\"%s\"]]", argument, keys[i]), value[[i]])
  })
  names(items) <- vapply(keys, function(key) .site_key(argument, key), "")
  items
}

.settings <- function(options, invocation) {
  unknown <- setdiff(names(options), .call_names)
  if (length(unknown) > 0 || (length(options) > 0 && is.null(names(options))) ||
      any(!nzchar(names(options)))) {
    .refuse(sprintf("unknown argument%s %s; the settings are %s, progress and tables",
                    if (length(unknown) > 1) "s" else "",
                    paste(if (length(unknown)) unknown else "without a name", collapse = ", "),
                    paste(.setting_names, collapse = ", ")))
  }
  settings <- list()
  if (!is.null(options$sites)) {
    forms <- 'a named character vector from site name to base address, such as c(hmdb = "https://mirror.example/hmdb")'
    settings$sites <- unlist(.named("sites", options$sites, forms, function(argument, base) {
      if (!.is_text(base)) .wrong_type(argument, "a base address (text)", base)
      enc2utf8(base)
    }))
  }
  rate <- options$rate
  if (!is.null(rate)) {
    forms <- 'a number of requests a second (every site of the call; 0: no limit) or a named vector from site name to that number, such as c(hmdb = 2)'
    if (.is_number(rate) && is.null(names(rate))) {
      rates <- stats::setNames(as.list(rep(rate, length(.site_keys()))), .site_keys())
    } else {
      rates <- .named("rate", rate, forms, function(argument, value) {
        if (!.is_number(value)) .wrong_type(argument, "a number of requests a second", value)
        value
      })
    }
    for (key in names(rates)) {
      if (!(rates[[key]] >= 0)) {
        .refuse(sprintf("rate: %s requests a second for %s; 0 or more", rates[[key]], key))
      }
    }
    settings$rates <- vapply(rates, as.double, 0)
  }
  cache <- if (is.null(options$cache)) TRUE else options$cache
  if (identical(cache, FALSE)) {
    settings$store <- FALSE
  } else if (.is_path(cache)) {
    settings$store <- enc2utf8(path.expand(as.character(cache)))
  } else if (!identical(cache, TRUE)) {
    .wrong_type("cache", "TRUE (the user's cache folder), FALSE (none) or a folder", cache)
  }
  max_age <- options$max_age
  if (!is.null(max_age)) {
    if (inherits(max_age, "difftime") && length(max_age) == 1) {
      settings$max_age <- sprintf("%.0fs", as.double(max_age, units = "secs"))
    } else if (.is_number(max_age)) {
      settings$max_age <- sprintf("%.0fs", max_age * 86400)
    } else if (.is_text(max_age)) {
      settings$max_age <- max_age
    } else {
      .wrong_type("max_age", 'a duration: text ("12h", "30m", "7d"), a number of days or a difftime', max_age)
    }
  }
  for (flag in c("offline", "strict", "demo")) {
    value <- if (is.null(options[[flag]])) FALSE else options[[flag]]
    if (!.is_flag(value)) .wrong_type(flag, "TRUE or FALSE", value)
    settings[[flag]] <- value
  }
  if (!is.null(options$record)) {
    if (!.is_path(options$record)) {
      .wrong_type("record", "the path of the record to write", options$record)
    }
    settings$record <- enc2utf8(path.expand(as.character(options$record)))
  }
  settings$invocation <- enc2utf8(invocation)
  settings$tidy <- .tables_wanted(options) == "tidy"
  settings
}

.tables_wanted <- function(options) {
  tables <- if (is.null(options$tables)) "tidy" else options$tables
  if (!.is_text(tables) || !tables %in% c("tidy", "files")) {
    .wrong_type("tables", '"tidy" (the tidy tables, typed) or "files" (the tables of the run\'s own files)', tables)
  }
  tables
}
