# What a run gives: a named list of data frames (its tidy tables, or its files' tables), and
# beside them what became of the list's accessions, the pages not read, the notices and the
# files written, each with a function of its own.

# The accessions the result lacks (not found, or not read after their tries), one row each:
# accession, database, fate, http_status, reason; the counts of every fate in its "counts"
# attribute.
fates <- function(result) {
  frame <- attr(result, "not_read")
  attr(frame, "counts") <- attr(result, "fates")
  frame
}

# The pages that could not be read after their tries: accession, url, reason, http_status,
# file, description.
unreadable <- function(result) attr(result, "unreadable")

# The accessions the site does not hold.
not_found <- function(result) {
  frame <- attr(result, "not_read")
  frame$accession[frame$fate == "not found"]
}

# The pages laid out unlike the site's usual page (read, and named).
notices <- function(result) attr(result, "notices")

# The paths of the charts and images the run wrote.
written_files <- function(result) attr(result, "files")

.summary_lines <- function(x) {
  lines <- character()
  counts <- attr(x, "fates")
  if (length(counts)) {
    told <- counts[counts > 0]
    lines <- c(lines, sprintf("%d accessions: %s", sum(counts),
                              if (length(told)) paste(told, names(told), collapse = ", ") else "none read"))
  }
  missing <- not_found(x)
  if (length(missing)) lines <- c(lines, paste("not found:", paste(missing, collapse = ", ")))
  pages <- attr(x, "unreadable")
  if (nrow(pages)) lines <- c(lines, paste("not read:", pages$description))
  if (length(notices(x))) lines <- c(lines, paste("laid out otherwise:", notices(x)))
  c(lines, attr(x, "notes"))
}

print.metaweave_result <- function(x, ...) {
  shown <- if (length(x)) {
    paste(sprintf("%s (%d rows)", names(x), vapply(x, nrow, 0L)), collapse = ", ")
  } else {
    "no table"
  }
  cat("<metaweave result: ", shown, ">\n", sep = "")
  lines <- .summary_lines(x)
  if (length(lines)) cat(lines, sep = "\n")
  files <- written_files(x)
  if (length(files)) {
    cat(sprintf("%d files written: %s\n", length(files), paste(files, collapse = ", ")))
  }
  invisible(x)
}
