# Installs the manual pages, gzipped, each configured with the folders of the install it is part
# of: the data folder and the documentation folder below the prefix it is installed to (/usr for
# the package, X for `cmake --install --prefix X`), as the programs find them from where they
# are. Run at install time (install(CODE) in CMakeLists.txt, which sets man_pages, man_version,
# data_dir, doc_dir and man_dir, below the prefix unless absolute, and data_from_bin).
foreach(dir data_dir doc_dir man_dir)
  cmake_path(ABSOLUTE_PATH ${dir} BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
endforeach()
set(PROJECT_VERSION "${man_version}")
set(METAWEAVE_DATA_FOLDER "${data_dir}")
set(METAWEAVE_DOC_FOLDER "${doc_dir}")
set(METAWEAVE_DATA_FROM_BIN "${data_from_bin}")
set(destination "$ENV{DESTDIR}${man_dir}/man1")
foreach(source IN LISTS man_pages)
  cmake_path(GET source FILENAME name)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  message(STATUS "Installing: ${destination}/${name}.gz")
  configure_file("${source}" "${destination}/${name}" @ONLY)
  # Without the name and time stamp of the file, as Debian wants its pages.
  execute_process(COMMAND gzip -9nf "${destination}/${name}" COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destination}/${name}.gz")
endforeach()
