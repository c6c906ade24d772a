library(testthat)
library(metaweave)

test_check("metaweave")
