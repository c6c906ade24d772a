# The README's R session runs as written, on the demo's sites, and shows what it says.

test_that("the README's session runs as written", {
  readme <- test_path("..", "..", "..", "README.md")
  skip_if_not(file.exists(readme), "no README beside the package's sources")
  lines <- readLines(readme, encoding = "UTF-8")
  from <- which(lines == "## From R")
  start <- from + which(lines[-seq_len(from)] == "```r")[1]
  end <- start + which(lines[-seq_len(start)] == "```")[1]
  session <- lines[(start + 1):(end - 1)]
  expect_true(any(grepl("lookup(", session, fixed = TRUE)))
  withr::local_dir(withr::local_tempdir())
  shown <- character()
  env <- new.env(parent = globalenv())
  for (expression in parse(text = session, keep.source = FALSE)) {
    value <- withVisible(eval(expression, env))
    if (value$visible) shown <- c(shown, utils::capture.output(print(value$value)))
  }
  # What its comments show.
  expect_true(any(grepl("HMDB0000122 +D-Glucose +180.1559", shown)))
  expect_true(any(grepl("HMDB9999999 +HMDB not found +404", shown)))
  expect_true(any(grepl("ids: an accession is text", shown, fixed = TRUE)))
  expect_true(all(file.exists(env$charts_files <- written_files(env$charts))))
  expect_true(file.exists("charts"))
})
