# Runs PROGRAM and compares its standard output byte for byte with the file
# EXPECTED; fails on a difference or a non-zero exit status.
#   cmake -DPROGRAM=... -DEXPECTED=... -P CompareOutput.cmake
execute_process(COMMAND ${PROGRAM}
  OUTPUT_VARIABLE out
  RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${status}")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "output of ${PROGRAM} differs from ${EXPECTED}:\n${out}")
endif()
