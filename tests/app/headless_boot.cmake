# The executable boots headless to the home screen, started from a folder outside the sources
# and without --resources: it finds its resources from where it lies.
# cmake -DGIANTS=<exe> -DWORK=<dir> -P headless_boot.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
execute_process(
  COMMAND "${GIANTS}" --headless --frames 1800 --data-dir "${WORK}/data"
  WORKING_DIRECTORY "${WORK}/elsewhere"
  OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE code)
set(log "${stdout}${stderr}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the boot exited with ${code}:\n${log}")
endif()
foreach(line "giants: master scene 'Master' loaded" "giants: home screen reached")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no '${line}':\n${log}")
  endif()
endforeach()
