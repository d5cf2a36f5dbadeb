# Fails if the binary needs a GUI library at run time: the core's tests must
# link without cairo and Xlib.
execute_process(COMMAND readelf -d ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${BINARY}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" needed "${dynamic}")
foreach(library IN LISTS needed)
  if(library MATCHES "cairo|X11|xcb|pixman")
    message(FATAL_ERROR "${BINARY} needs a GUI library: ${library}")
  endif()
endforeach()
message(STATUS "${BINARY}: ${needed}")
