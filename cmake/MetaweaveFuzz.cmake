# metaweave_add_fuzzer(NAME SOURCES ... LIBS ... [SEEDS glob ...] [DICT file] [OPTIONS flag ...])
# One libFuzzer target. SEEDS are globs below the project root (sample_sites/fixtures/**/*.html):
# at build time the files they match are copied into the target's corpus folder,
# fuzz/corpus/NAME in the build folder, which the fuzzer then grows; nothing of the corpus is
# kept in the sources. DICT is a libFuzzer dictionary beside the caller; OPTIONS are libFuzzer
# flags for every run of the target (-max_len=65536). scripts/fuzz runs every target listed in
# fuzz/fuzzers.txt of the build folder.
function(metaweave_add_fuzzer name)
  cmake_parse_arguments(ARG "" "DICT" "SOURCES;LIBS;SEEDS;OPTIONS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "metaweave_add_fuzzer(${name}) needs SOURCES")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)

  set(seeds)
  foreach(pattern ${ARG_SEEDS})
    file(GLOB_RECURSE matched CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${pattern})
    list(APPEND seeds ${matched})
  endforeach()
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name}.seeded)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/corpus/${name}.seeds)
  string(REPLACE ";" "\n" seed_lines "${seeds}")
  # Rewritten only when the list changes, so that a new configure does not seed again.
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${seed_lines}\n" @ONLY)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSEED_LIST=${list_file} -DCORPUS=${corpus}
            -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/MetaweaveSeedCorpus.cmake
    DEPENDS ${seeds} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/MetaweaveSeedCorpus.cmake
    COMMENT "Seeding the corpus of ${name}"
    VERBATIM)
  add_custom_target(${name}_corpus DEPENDS ${stamp})
  add_dependencies(${name} ${name}_corpus)
  add_dependencies(metaweave_fuzzers ${name})

  set(dict "")
  if(ARG_DICT)
    set(dict ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DICT})
  endif()
  string(REPLACE ";" " " options "${ARG_OPTIONS}")
  set_property(GLOBAL APPEND PROPERTY METAWEAVE_FUZZERS
               "${name}|$<TARGET_FILE:${name}>|${corpus}|${dict}|${options}")
endfunction()

# Writes fuzz/fuzzers.txt: one line per target (name, program, corpus folder, dictionary,
# options, separated by "|"), in the order they were added. Called once, after the last
# metaweave_add_fuzzer.
function(metaweave_write_fuzzer_list)
  get_property(lines GLOBAL PROPERTY METAWEAVE_FUZZERS)
  string(REPLACE ";" "\n" text "${lines}")
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fuzzers.txt CONTENT "${text}\n")
endfunction()
