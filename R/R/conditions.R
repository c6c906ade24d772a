# The conditions a run signals, each of its own class so that tryCatch can tell them apart;
# every one is also a "metaweave_error" and an "error".

.condition <- function(class, message, call = NULL) {
  structure(class = c(class, "metaweave_error", "error", "condition"),
            list(message = message, call = call))
}

.refuse <- function(message, call = NULL) {
  stop(.condition("metaweave_input_refused", message, call))
}

# How a value looks in a message: as R would print it, cut short.
.shown <- function(value, most = 60) {
  text <- paste(deparse(value, width.cutoff = 500L, nlines = 3L), collapse = " ")
  if (nchar(text) > most) paste0(substr(text, 1, most - 3), "...") else text
}

.wrong_type <- function(argument, forms, value) {
  .refuse(sprintf("%s = takes %s, not %s %s", argument, forms, class(value)[1], .shown(value)))
}
