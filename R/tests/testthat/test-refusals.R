# Input that is refused is refused before any request, as a condition of its own class that
# names what the user gave.

refusals <- list(
  list(quote(lookup("hmdb", 42)), "ids: an accession is text"),
  list(quote(lookup("hmdb", NULL)), "is neither accessions"),
  list(quote(lookup("hmdb", c(NA, NA))), "missing values only"),
  list(quote(lookup("hmdb", data.frame(x = "HMDB0000122"))), "give one of its columns"),
  list(quote(lookup(1, "HMDB0000122")), "db = takes a database name"),
  list(quote(lookup("nodb", "HMDB0000122")), "nodb"),
  list(quote(lookup("hmdb", "HMDB0000122", rate = "fast")), "rate = takes"),
  list(quote(lookup("hmdb", "HMDB0000122", rate = -1)), "0 or more"),
  list(quote(lookup("hmdb", "HMDB0000122", sites = c(nowhere = "http://x"))), "no site \"nowhere\""),
  list(quote(lookup("hmdb", "HMDB0000122", cache = 3)), "cache = takes"),
  list(quote(lookup("hmdb", "HMDB0000122", max_age = "soon")), "not a duration: \"soon\""),
  list(quote(lookup("hmdb", "HMDB0000122", offline = TRUE, cache = FALSE)), "no page store"),
  list(quote(lookup("hmdb", "HMDB0000122", offline = "yes")), "offline = takes TRUE or FALSE"),
  list(quote(lookup("hmdb", "HMDB0000122", tables = "wide")), "tables = takes"),
  list(quote(lookup("hmdb", "HMDB0000122", rat = 2)), "unknown argument rat"),
  list(quote(mass("hmdb", "light", 200)), "light"),
  list(quote(metaweave::search("hmdb", "glucose", searcher = "genes")), "genes"),
  list(quote(msms("hmdb", matrix(1:3), 100, 1, "Da", "positive", "low", 1, "Da")), "peaks = takes"),
  list(quote(visualize("hmdb", "HMDB0000122", 3)), "out = takes"))

test_that("each refusal is a metaweave_input_refused naming the input, and no request is sent", {
  log <- tempfile(fileext = ".log")
  sites <- start_sample_sites("--log", log)
  for (case in refusals) {
    call <- case[[1]]
    if (is.null(call$sites)) call$sites <- sites$sites
    call$progress <- FALSE
    call$cache <- if (is.null(call$cache)) FALSE else call$cache
    refusal <- tryCatch(eval(call), metaweave_input_refused = function(e) e,
                        error = function(e) stop("not refused as input: ", deparse(case[[1]]),
                                                 ": ", conditionMessage(e)))
    expect_s3_class(refusal, "metaweave_input_refused")
    expect_s3_class(refusal, "metaweave_error")
    expect_match(conditionMessage(refusal), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
  }
  Sys.sleep(0.2)
  expect_identical(requests_in(log), character())
})

test_that("an unreachable site, a failed run and a refusal are told apart by tryCatch", {
  kind <- function(expr) {
    tryCatch({ expr; "done" },
             metaweave_input_refused = function(e) "refused",
             metaweave_site_unreachable = function(e) "unreachable",
             metaweave_run_failed = function(e) "failed")
  }
  # A port where nothing listens: not one page can be had.
  nowhere <- c(hmdb = "http://127.0.0.1:9/hmdb")
  expect_identical(kind(lookup("hmdb", "HMDB0000122", sites = nowhere, cache = FALSE,
                               progress = FALSE)), "unreachable")
  expect_identical(kind(lookup("hmdb", 1, demo = TRUE)), "refused")
  expect_identical(kind(lookup("hmdb", "HMDB0000122", demo = TRUE, progress = FALSE)), "done")
  failure <- tryCatch(lookup("hmdb", "HMDB0000122", sites = nowhere, cache = FALSE,
                             progress = FALSE), error = function(e) e)
  expect_match(conditionMessage(failure), "127.0.0.1:9", fixed = TRUE)
})

test_that("pages that could not be read raise nothing and are told beside the tables", {
  sites <- start_sample_sites("--fail", "/hmdb/metabolites/HMDB0000064=503")
  result <- lookup("hmdb", c("HMDB0000122", "HMDB0000064", "HMDB9999999"),
                   sites = sites$sites, cache = FALSE, progress = FALSE)
  expect_identical(result$accessions$fate, c("read", "could not be read", "not found"))
  lacking <- fates(result)
  expect_identical(lacking$accession, c("HMDB0000064", "HMDB9999999"))
  expect_identical(lacking$http_status, c(503L, 404L))
  expect_identical(unname(attr(lacking, "counts")[c("read", "not found", "could not be read")]),
                   c(1L, 1L, 1L))
  expect_identical(not_found(result), "HMDB9999999")
  expect_true(all(grepl("HMDB0000064", unreadable(result)$url)))
  expect_output(print(result), "3 accessions: 1 read, 1 not found, 1 could not be read")
})
