# Runs lv2_validate on every Turtle file of the bundle and fails on any error
# or warning it prints.
find_program(LV2_VALIDATE lv2_validate REQUIRED)
file(GLOB turtle ${BUNDLE}/*.ttl)
list(LENGTH turtle count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "expected the bundle's four Turtle files in ${BUNDLE}, found: ${turtle}")
endif()
execute_process(COMMAND ${LV2_VALIDATE} ${turtle}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
# Besides its tally ("Found 0 errors among ..."), any line that mentions an
# error or a warning fails: a file the parser cannot read is reported on its
# own lines and left out of the tally.
string(TOLOWER "${out}${err}" lowered)
string(REGEX REPLACE "found [0-9]+ errors among[^\n]*" "" lowered "${lowered}")
string(REGEX MATCH "error|warn" problem "${lowered}")
if(NOT result EQUAL 0 OR problem OR NOT "${out}${err}" MATCHES "Found 0 errors")
  message(FATAL_ERROR "lv2_validate found problems in ${BUNDLE}")
endif()
