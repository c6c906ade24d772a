# R CMD INSTALL of the staged package into LIBRARY, its output in LOG, shown when it fails.
# --preclean: R's make knows no header nor library of ours, so the native part is built anew
# each time, never left as an earlier build made it.
file(MAKE_DIRECTORY ${LIBRARY})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env METAWEAVE_NO_CACHE=1 QT_QPA_PLATFORM=offscreen
          ${R} CMD INSTALL --preclean --no-multiarch --no-test-load --library=${LIBRARY} ${PACKAGE}
  OUTPUT_FILE ${LOG} ERROR_FILE ${LOG} RESULT_VARIABLE failed)
if(failed)
  file(READ ${LOG} said)
  message(FATAL_ERROR "R CMD INSTALL failed:\n${said}")
endif()
