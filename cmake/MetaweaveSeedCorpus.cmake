# cmake -DSEED_LIST=file -DCORPUS=dir -DROOT=dir -DSTAMP=file -P MetaweaveSeedCorpus.cmake
# Copies every file named in SEED_LIST (one a line) into CORPUS, named after its path below
# ROOT with "/" as "_", so that pages of the same name at two sites both stay.
file(MAKE_DIRECTORY ${CORPUS})
file(STRINGS ${SEED_LIST} seeds)
foreach(seed ${seeds})
  file(RELATIVE_PATH relative ${ROOT} ${seed})
  string(REPLACE "/" "_" flat "${relative}")
  file(COPY_FILE ${seed} ${CORPUS}/${flat} ONLY_IF_DIFFERENT)
endforeach()
file(TOUCH ${STAMP})
