# Runs the leak canary and passes only when LeakSanitizer reports its one
# leak, from the mouse handler, and nothing else; prints the report, with the
# counts of the suppressions used, into the test output.
execute_process(COMMAND ${CANARY} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "leak canary: the program ended without a leak report")
endif()
if(NOT err MATCHES "ERROR: LeakSanitizer: detected memory leaks")
  message(FATAL_ERROR "leak canary: LeakSanitizer reported no leak")
endif()
if(NOT err MATCHES "Direct leak of [0-9]+ byte\\(s\\) in 1 object\\(s\\) allocated from:[^\n]*\n[^\n]*operator new[^\n]*\n[^\n]*mousePressEvent[^\n]*leak_canary.cpp")
  message(FATAL_ERROR "leak canary: the mouse handler's leak is not the one reported")
endif()
if(NOT err MATCHES "SUMMARY: AddressSanitizer: [0-9]+ byte\\(s\\) leaked in 1 allocation\\(s\\)")
  message(FATAL_ERROR "leak canary: more than the one leak was reported")
endif()
