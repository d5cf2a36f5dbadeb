# Runs lv2_validate on every Turtle file of the bundle and fails on any error
# or warning it prints.
find_program(LV2_VALIDATE lv2_validate REQUIRED)
file(GLOB turtle ${BUNDLE}/*.ttl)
execute_process(COMMAND ${LV2_VALIDATE} ${turtle}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
string(REGEX MATCH "(error|warning):" problem "${out}${err}")
if(NOT result EQUAL 0 OR problem OR NOT "${out}${err}" MATCHES "Found 0 errors")
  message(FATAL_ERROR "lv2_validate found problems in ${BUNDLE}")
endif()
