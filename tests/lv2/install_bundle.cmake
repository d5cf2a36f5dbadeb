# Installs the build into a fresh prefix as a user would and checks that a
# host finds the bundle under <prefix>/lib/lv2.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file manifest.ttl drovanelle.ttl presets.ttl drovanelle_ui.ttl drovanelle_dsp.so
    drovanelle_ui.so)
  if(NOT EXISTS ${PREFIX}/lib/lv2/Drovanelle.lv2/${file})
    message(FATAL_ERROR "${file} is not installed under ${PREFIX}/lib/lv2/Drovanelle.lv2")
  endif()
endforeach()
find_program(LV2LS lv2ls REQUIRED)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LV2_PATH=${PREFIX}/lib/lv2 ${LV2LS}
  OUTPUT_VARIABLE listed)
if(NOT listed MATCHES "urn:vandrek:drovanelle")
  message(FATAL_ERROR "lv2ls does not list the installed plug-in: ${listed}")
endif()
