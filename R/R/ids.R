# What a run's `ids` names: the user's IDs file (a path), or accessions to write into one (a
# character vector, a factor), with notes of what was skipped. NA, a gap of a data frame's
# column, is skipped with a note; anything else that is no text is refused, naming it.

.white_space <- "^[ \t\r\n\f\v]*$"

.looks_like_a_path <- function(text) {
  # No accession holds a slash or ends as a table file's name does.
  grepl("/", text, fixed = TRUE) || grepl("\\.(csv|tsv|txt)$", tolower(text))
}

.numbers <- function(items) {
  shown <- paste(utils::head(items, 5), collapse = ", ")
  if (length(items) > 5) paste0(shown, " and ", length(items) - 5, " more") else shown
}

.accessions <- function(ids) {
  if (inherits(ids, "fs_path")) ids <- as.character(ids)
  if (is.factor(ids)) ids <- as.character(ids)
  if (is.character(ids) && length(ids) == 1 && !is.na(ids) &&
      (file.exists(ids) || .looks_like_a_path(ids))) {
    return(list(path = enc2utf8(path.expand(ids)), listed = NULL, notes = character()))
  }
  if (is.data.frame(ids)) {
    .refuse("ids: a data frame; give one of its columns (such as ids$HMDB) or the path of an IDs file")
  }
  if (is.list(ids) && all(vapply(ids, function(item) is.character(item) && length(item) == 1, TRUE))) {
    ids <- unlist(ids)
  }
  if (!is.character(ids) && !(is.logical(ids) && all(is.na(ids)))) {
    if (is.atomic(ids) && length(ids) > 0) {
      .refuse(sprintf("ids: an accession is text, and the list holds %s %s", class(ids)[1],
                      .shown(ids)))
    }
    .refuse(sprintf("ids: %s is neither accessions (a character vector) nor the path of an IDs file",
                    .shown(ids)))
  }
  gaps <- which(is.na(ids))
  listed <- enc2utf8(as.character(ids[!is.na(ids)]))
  if (!any(!grepl(.white_space, listed))) {
    .refuse(sprintf("ids: %s holds no accession%s", .shown(ids),
                    if (length(gaps)) " (missing values only)" else ""))
  }
  notes <- character()
  if (length(gaps)) {
    plural <- length(gaps) > 1
    notes <- sprintf("ids: %d missing value%s of the list skipped (item%s %s)", length(gaps),
                     if (plural) "s" else "", if (plural) "s" else "", .numbers(gaps))
  }
  list(path = NULL, listed = listed, notes = notes)
}
