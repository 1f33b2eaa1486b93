# Runs the host with --screenshot and checks the picture: it exists and is not
# one flat colour.
file(REMOVE ${OUT})
execute_process(COMMAND ${HOST} --screenshot ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kxhost exited with ${rc}")
endif()
if(NOT EXISTS ${OUT})
  message(FATAL_ERROR "no screenshot written")
endif()
execute_process(COMMAND ${HOST} --check-image ${OUT} RESULT_VARIABLE blank)
if(NOT blank EQUAL 0)
  message(FATAL_ERROR "the screenshot is blank")
endif()
