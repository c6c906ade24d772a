# Loading the package: the program's data folder (the sample sites of demo = TRUE and their
# IDs file), and the chart facility, which needs the process's main thread: R's.

.onLoad <- function(libname, pkgname) {
  if (!nzchar(Sys.getenv("METAWEAVE_DATA_DIR"))) {
    # Installed: PREFIX/lib/R/site-library/metaweave, beside PREFIX/share/metaweave; built:
    # BUILD/R/library/metaweave, beside BUILD/share/metaweave.
    here <- normalizePath(file.path(libname, pkgname), mustWork = FALSE)
    for (up in c("../../../../share/metaweave", "../../../share/metaweave")) {
      candidate <- normalizePath(file.path(here, up), mustWork = FALSE)
      if (file.exists(file.path(candidate, "demo", "ids.csv"))) {
        Sys.setenv(METAWEAVE_DATA_DIR = candidate)
        break
      }
    }
  }
  # No chart font: the charts say so when they are drawn.
  try(.Call(.C_metaweave_prepare_charts), silent = TRUE)
}


.site_keys <- function() .Call(.C_metaweave_site_keys)

# The bundled sample IDs file, with a column for every database (for demo = TRUE).
demo_ids_file <- function() .Call(.C_metaweave_data_path, "demo/ids.csv")
