# One level played by the scripted player from a fresh data folder: it must end in a win
# (its cars, or the revive and retry offers after a loss) in bounded simulated time, with no
# error logged on the way.
# cmake -DGIANTS=<exe> -DRESOURCES=<dir> -DDATA=<dir> -DLEVEL=<1-based> -P autoplay_level.cmake

file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
execute_process(
  COMMAND "${GIANTS}" --headless --autoplay 1 --start-level ${LEVEL} --resources "${RESOURCES}" --data-dir "${DATA}"
  OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE code TIMEOUT 300)
set(log "${stdout}${stderr}")
if(NOT code EQUAL 0)
  message(FATAL_ERROR "level ${LEVEL} was not won (exit ${code}):\n${log}")
endif()
if(NOT log MATCHES "autoplay: level ${LEVEL} [A-Za-z0-9_]+: won")
  message(FATAL_ERROR "no win line for level ${LEVEL}:\n${log}")
endif()
# The game's analytics calls go to a host a test machine cannot reach; their failures are
# logged as errors and are not the level's.
string(REGEX MATCHALL "\\[error\\][^\n]*" errors "${log}")
foreach(line ${errors})
  if(NOT line MATCHES "^\\[error\\] \\[Http\\] Request Error")
    message(FATAL_ERROR "level ${LEVEL} logged an error: ${line}\n${log}")
  endif()
endforeach()
string(REGEX MATCH "autoplay: level ${LEVEL} [^\n]*" line "${log}")
message(STATUS "${line}")
