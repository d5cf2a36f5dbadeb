# The two modules of the bundle keep apart: the DSP module needs no GUI
# library and takes no lock, and the UI module holds none of the engine.
find_program(READELF readelf REQUIRED)
find_program(NM nm REQUIRED)
execute_process(COMMAND ${READELF} -d ${DSP} OUTPUT_VARIABLE needed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot read ${DSP}")
endif()
if(needed MATCHES "lib(cairo|X11|xcb|pixman)")
  message(FATAL_ERROR "the DSP module links a GUI library:\n${needed}")
endif()
# Nothing in the DSP module can wait on another thread: it imports no lock,
# condition or semaphore, and no guarded local static (whose first use locks).
execute_process(COMMAND ${NM} -D --undefined-only ${DSP} OUTPUT_VARIABLE imported
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT imported MATCHES "memcpy")
  message(FATAL_ERROR "cannot read the imports of ${DSP}")
endif()
if(imported MATCHES "pthread_(mutex|cond|rwlock|spin)|sem_(wait|timedwait|post)|mtx_|cnd_|__cxa_guard_acquire|futex")
  message(FATAL_ERROR "the DSP module imports a lock:\n${imported}")
endif()
execute_process(COMMAND ${NM} -C ${UI} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT symbols MATCHES "SorvoFilterEdit")
  message(FATAL_ERROR "cannot read the editor's symbols in ${UI}")
endif()
if(symbols MATCHES "SorvoEngine|SorvoFilterLv2|applyParameter")
  message(FATAL_ERROR "the UI module holds the engine or the plug-in")
endif()
