# Installs the build into a fresh prefix as a user would and checks that the
# CLAP module lands where hosts look, <prefix>/lib/clap, and that the
# command-line host lists the installed copy.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(installed ${PREFIX}/lib/clap/Drovanelle.clap)
if(NOT EXISTS ${installed})
  message(FATAL_ERROR "Drovanelle.clap is not installed under ${PREFIX}/lib/clap")
endif()
execute_process(COMMAND ${TOOL} info --plugin ${installed} OUTPUT_VARIABLE listed
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT listed MATCHES "com\\.vandrek\\.drovanelle")
  message(FATAL_ERROR "drovanelle info does not list the installed plug-in: ${listed}")
endif()
