# The sample sites, served by the program's own sample-sites server on a loopback port, for
# the tests that need a slow site, a failing page or a log of the requests.

sample_sites_program <- function() {
  program <- Sys.getenv("METAWEAVE_SAMPLE_SITES")
  if (!nzchar(program) || !file.exists(program)) {
    testthat::skip("METAWEAVE_SAMPLE_SITES names no sample-sites program")
  }
  program
}

# Starts the sample sites (`...`: their flags, such as "--delay", "500"); stopped when the
# calling test ends. Gives the sites' settings (a named vector for sites = ) and the process.
start_sample_sites <- function(..., env = parent.frame()) {
  server <- processx::process$new(sample_sites_program(), c(...), stdout = "|", stderr = "|")
  withr::defer(server$kill(), envir = env)
  server$poll_io(5000)
  first <- server$read_output_lines(1)
  if (!length(first) || !grepl("^http://", first)) stop("the sample sites did not start")
  base <- first[1]
  sites <- c(hmdb = "/hmdb", lmdb = "/lmdb", ymdb = "/ymdb", t3db = "/t3db", smpdb = "/smpdb",
             kegg = "/kegg", respect = "/respect")
  list(base = base, sites = stats::setNames(paste0(base, sites), names(sites)),
       process = server)
}

requests_in <- function(log) if (file.exists(log)) readLines(log, warn = FALSE) else character()

demo_ids <- function() utils::read.csv(demo_ids_file(), colClasses = "character")
