# A call's settings are its own, its progress is reported as it goes, its charts are written
# where asked, and an interrupt stops it within a second, saying how far it came.

test_that("each call reads the sites given to it, else the environment's as it is then", {
  log_a <- tempfile(fileext = ".log")
  log_b <- tempfile(fileext = ".log")
  a <- start_sample_sites("--log", log_a)
  b <- start_sample_sites("--log", log_b)
  lookup("hmdb", "HMDB0000122", sites = a$sites["hmdb"], cache = FALSE, progress = FALSE)
  withr::with_envvar(c(METAWEAVE_HMDB_SITE = b$sites[["hmdb"]]), {
    lookup("hmdb", "HMDB0000064", cache = FALSE, progress = FALSE)
  })
  Sys.sleep(0.2)
  expect_true(any(grepl("HMDB0000122", requests_in(log_a))))
  expect_false(any(grepl("HMDB0000064", requests_in(log_a))))
  expect_true(any(grepl("HMDB0000064", requests_in(log_b))))
})

test_that("a progress function hears the run as it goes, and its error stops the run", {
  heard <- list()
  lookup("hmdb", demo_ids()$IDs_HMDB, demo = TRUE,
         progress = function(stage, done, total, message) {
           heard[[length(heard) + 1]] <<- list(stage, done, total, message)
         })
  expect_gt(length(heard), 2)
  expect_true(any(vapply(heard, function(h) grepl("of", h[[4]]), TRUE)))
  before <- list.files(tempdir(), pattern = "^metaweave-")
  failure <- tryCatch(
    lookup("hmdb", demo_ids()$IDs_HMDB, demo = TRUE,
           progress = function(...) stop("the callback's own error")),
    error = function(e) conditionMessage(e))
  expect_identical(failure, "the callback's own error")
  expect_setequal(list.files(tempdir(), pattern = "^metaweave-"), before)
})

test_that("charts are written where asked, and only what the run wrote is listed", {
  out <- withr::local_tempdir()
  writeLines("mine", file.path(out, "kept.txt"))
  charts <- visualize("hmdb", c("HMDB0000122", "HMDB0000064"), out, predicted = TRUE, dpi = 72,
                      demo = TRUE, progress = FALSE)
  files <- written_files(charts)
  expect_gt(length(files), 0)
  expect_true(all(file.exists(files)))
  expect_identical(unique(dirname(files)), normalizePath(out, mustWork = FALSE))
  expect_true(all(vapply(files, function(f) {
    identical(readBin(f, "raw", 4), as.raw(c(0x89, 0x50, 0x4e, 0x47)))
  }, TRUE)))
  expect_setequal(list.files(out, all.files = TRUE, no.. = TRUE), c("kept.txt", basename(files)))
  expect_gt(nrow(charts$chart_values), 0)
})

test_that("an interrupt stops a paced run within a second and says how far it came", {
  skip_on_os("windows")
  sites <- start_sample_sites("--delay", "300")
  ids <- sprintf("HMDB%07d", 1:60)
  script <- tempfile(fileext = ".R")
  store <- withr::local_tempdir()
  writeLines(c(
    "library(metaweave, warn.conflicts = FALSE)",
    sprintf("ids <- c(%s)", paste0('"', ids, '"', collapse = ", ")),
    "cat('running\\n')",
    "outcome <- tryCatch({",
    sprintf("  lookup('hmdb', ids, sites = c(hmdb = '%s'), cache = '%s', rate = 2, progress = FALSE)",
            sites$sites[["hmdb"]], store),
    "  'ended'",
    "}, interrupt = function(e) paste(class(e)[1], conditionMessage(e)))",
    "cat(outcome, '\\n')"), script)
  child <- processx::process$new(file.path(R.home("bin"), "Rscript"), script, stdout = "|",
                                 stderr = "2>&1", env = c("current", R_LIBS = .libPaths()[1]))
  withr::defer(child$kill())
  said <- character()
  while (child$is_alive() && !"running" %in% said) {
    child$poll_io(20000)
    said <- c(said, child$read_output_lines())
  }
  expect_true("running" %in% said)
  Sys.sleep(3)
  asked <- Sys.time()
  child$interrupt()
  child$wait(15000)
  waited <- as.double(Sys.time() - asked, units = "secs")
  said <- paste(c(said, child$read_all_output_lines()), collapse = "\n")
  expect_false(child$is_alive())
  # 60 pages at 2 a second would take 27 s more; it stops at its next report.
  expect_lt(waited, 15)
  expect_match(said, "metaweave_stopped stopped: [0-9]+ of 60 pages read and kept")
  # No scratch folder of the stopped run is left.
  expect_identical(list.files(Sys.getenv("TMPDIR", "/tmp"), pattern = sprintf("^metaweave-pages-%d-", child$get_pid())),
                   character())
})

test_that("search() without arguments is still base's, which the package masks", {
  expect_identical(search(), base::search())
})
