# Builds the layer probes: the downward one must compile, each upward one must fail on its
# include (not on anything else).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${DOWNWARD}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a shell file including every layer below it does not compile:\n${out}")
endif()
foreach(probe ${UPWARD})
  string(REPLACE "=" ";" parts "${probe}")
  list(GET parts 0 target)
  list(GET parts 1 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(status EQUAL 0)
    message(FATAL_ERROR "${target}: an include of ${header} from the layer below compiled")
  endif()
  string(FIND "${out}" "${header}: No such file" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${target} failed, but not on its include of ${header}:\n${out}")
  endif()
  message(STATUS "${target}: ${header} is out of reach, as it should be")
endforeach()
