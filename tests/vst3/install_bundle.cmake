# Installs the build into a fresh prefix as a user would and checks that the
# VST 3 bundle is under <prefix>/lib/vst3 in the format's layout and loads.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(bundle ${PREFIX}/lib/vst3/Drovanelle.vst3)
if(NOT EXISTS ${bundle}/Contents/${ARCHITECTURE}/Drovanelle.so)
  message(FATAL_ERROR "Drovanelle.so is not installed in ${bundle}")
endif()
execute_process(COMMAND ${TOOL} info --plugin ${bundle} OUTPUT_VARIABLE report RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT report MATCHES "Vandrek")
  message(FATAL_ERROR "the installed bundle does not load: ${report}")
endif()
