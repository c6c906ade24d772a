# The tables a run gives R are the run's own, typed: the same as the Python module's, cell by
# cell and type by type, for every kind of run.

python_tables <- function(call) {
  python <- Sys.which("python3")
  if (!nzchar(python) || system2(python, c("-c", shQuote("import metaweave")),
                                 stdout = FALSE, stderr = FALSE) != 0) {
    skip("the Python module cannot be imported")
  }
  out <- withr::local_tempdir(.local_envir = parent.frame())
  script <- file.path(out, "tables.py")
  writeLines(c(
    "import json, sys, tempfile, metaweave",
    "from pathlib import Path",
    "out = Path(sys.argv[1])",
    sprintf("result = metaweave.%s", call),
    "kinds = {}",
    "for name, table in result.items():",
    "    table.to_csv(out / (name + '.csv'))",
    "    kinds[name] = [f[1] for f in table.fields] if hasattr(table, 'fields') else None",
    "(out / 'kinds.json').write_text(json.dumps(kinds))"), script)
  status <- system2(python, c(script, out))
  expect_equal(status, 0)
  list(folder = out, kinds = jsonlite::fromJSON(file.path(out, "kinds.json"), simplifyVector = FALSE))
}

# The cell as the tidy CSV writes it, the demo's port masked (each call serves its own).
cell_texts <- function(column) {
  text <- if (inherits(column, "POSIXct")) {
    format(column, "%Y-%m-%dT%H:%M:%SZ", tz = "UTC")
  } else if (is.logical(column)) {
    ifelse(column, "true", "false")
  } else {
    as.character(column)
  }
  text[is.na(column)] <- ""
  gsub("127\\.0\\.0\\.1:[0-9]+", "127.0.0.1:PORT", text)
}

r_types <- c(string = "character", number = "numeric", integer = "integer",
             boolean = "logical", datetime = "POSIXct")

expect_same_tables <- function(r, py, files = FALSE) {
  expect_setequal(names(r), names(py$kinds))
  for (name in names(r)) {
    frame <- r[[name]]
    written <- utils::read.csv(file.path(py$folder, paste0(name, ".csv")), check.names = FALSE,
                               colClasses = "character", na.strings = character(),
                               encoding = "UTF-8")
    if (files && !nzchar(names(written)[1])) names(written)[1] <- "row_label"
    expect_identical(names(frame), names(written), label = name)
    kinds <- unlist(py$kinds[[name]])
    for (c in seq_along(frame)) {
      column <- frame[[c]]
      what <- paste(name, names(frame)[c])
      if (!files) {
        expected <- r_types[[kinds[c]]]
        expect_true(inherits(column, expected) ||
                      (expected == "integer" && is.numeric(column)), label = what)
      }
      python_text <- gsub("127\\.0\\.0\\.1:[0-9]+", "127.0.0.1:PORT", written[[c]])
      if (is.numeric(column) && !inherits(column, "POSIXct")) {
        # Numbers as numbers: the texts the two write them as may differ ("1200.0", "1200").
        expect_equal(column, suppressWarnings(as.numeric(python_text)),
                     label = what)
      } else {
        expect_identical(cell_texts(column), python_text, label = what)
      }
    }
  }
}

ids <- demo_ids()
runs <- list(
  list(r = quote(lookup("hmdb", ids$IDs_HMDB)), py = "lookup('hmdb', %s)", ids = "IDs_HMDB"),
  list(r = quote(lookup("all", ids$IDs)), py = "lookup('all', %s)", ids = "IDs"),
  list(r = quote(search("hmdb", "glucose")), py = "search('hmdb', 'glucose'%s)"),
  list(r = quote(mass("hmdb", 50, 200)), py = "mass('hmdb', 50, 200%s)"),
  list(r = quote(smpdb(ids$IDs_HMDB, members = TRUE)), py = "smpdb(%s, members=True)",
       ids = "IDs_HMDB"),
  list(r = quote(kegg("lmdb", ids$IDs_LMDB)), py = "kegg('lmdb', %s)", ids = "IDs_LMDB"),
  list(r = quote(respect_records(ids$IDs_respectDB)), py = "respect_records(%s)",
       ids = "IDs_respectDB"),
  # The queries the demo's sample pages answer with matches.
  list(r = quote(ms("hmdb", c(181.0707, 147.0764), "M+H", "positive", 0.05, "Da")),
       py = "ms('hmdb', [181.0707, 147.0764], ['M+H'], 'positive', 0.05, 'Da'%s)"),
  list(r = quote(msms("hmdb", matrix(c(41.5, 0.2), ncol = 2), "146.0", 0.1, "Da", "positive",
                      "low", 1, "Da")),
       py = "msms('hmdb', [(41.5, 0.2)], '146.0', 0.1, 'Da', 'positive', 'low', 1, 'Da'%s)"),
  list(r = quote(respect_keyword(name = "naringenin")), py = "respect_keyword(name='naringenin'%s)"),
  list(r = quote(browse("BroComp")), py = "browse('BroComp'%s)"),
  list(r = quote(browse("BroDis")), py = "browse('BroDis'%s)"),
  list(r = quote(visualize("hmdb", ids$IDs_HMDB, tempfile(), predicted = TRUE, dpi = 30)),
       py = "visualize('hmdb', %s, tempfile.mkdtemp(), predicted=True, dpi=30)", ids = "IDs_HMDB"))

for (run in runs) {
  for (tables in c("tidy", "files")) {
    test_that(paste(deparse1(run$r), "gives the Python module's", tables, "tables"), {
      listed <- if (is.null(run$ids)) "" else {
        shown <- ids[[run$ids]]
        paste0("[", paste0("'", shown[nzchar(shown)], "'", collapse = ", "), "]")
      }
      asked <- sprintf(run$py, listed)
      asked <- sub("\\)$", sprintf(", demo=True, progress=False, frames=False, tables='%s')",
                                   tables), asked)
      asked <- sub("\\(, ", "(", asked)
      py <- python_tables(asked)
      call <- run$r
      call$demo <- TRUE
      call$progress <- FALSE
      call$tables <- tables
      r <- eval(call)
      expect_s3_class(r, "metaweave_result")
      expect_same_tables(r, py, files = tables == "files")
    })
  }
}

test_that("the tidy tables are typed for R: NA for missing, identifiers as text, fields described", {
  r <- lookup("hmdb", c("HMDB0000122", "HMDB9999999"), demo = TRUE, progress = FALSE)
  accessions <- r$accessions
  expect_identical(accessions$accession, c("HMDB0000122", "HMDB9999999"))
  expect_identical(accessions$fate, c("read", "not found"))
  expect_type(accessions$average_molecular_weight, "double")
  expect_true(is.na(accessions$average_molecular_weight[2]))
  expect_s3_class(accessions$creation_date, "POSIXct")
  expect_identical(attr(accessions$creation_date, "tzone"), "UTC")
  # An identifier that reads as a number stays text.
  expect_type(accessions$pubchem_compound, "character")
  fields <- attr(r$properties, "fields")
  expect_identical(fields$name, names(r$properties))
  expect_false(any(r$properties == "NaN", na.rm = TRUE))
})
