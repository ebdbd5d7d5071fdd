# Two headless runs of the game on one fresh data folder: the first agrees to consent and
# presses Play through the headless driver, the second reaches the home screen without either.
# cmake -DGIANTS=<exe> -DRESOURCES=<dir> -DDATA=<dir> -P headless_launch.cmake

file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")

function(run_game label out)
  execute_process(
    COMMAND "${GIANTS}" --headless --frames 1800 --resources "${RESOURCES}" --data-dir "${DATA}"
    OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE code)
  set(log "${stdout}${stderr}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${label} run exited with ${code}:\n${log}")
  endif()
  if(NOT log MATCHES "IngameManager\\.Prepare2PlayCrush")
    message(FATAL_ERROR "${label} run did not reach the home screen:\n${log}")
  endif()
  set(${out} "${log}" PARENT_SCOPE)
endfunction()

# Simulated frames outrun the background scene parses unless the run waits for them; a short
# run must still reach the garage, which loads after the master scene.
file(REMOVE_RECURSE "${DATA}-short")
execute_process(
  COMMAND "${GIANTS}" --headless --frames 30 --resources "${RESOURCES}" --data-dir "${DATA}-short"
  OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
if(NOT "${stdout}${stderr}" MATCHES "loaded scene 'Garage'")
  message(FATAL_ERROR "a 30-frame run did not reach the garage:\n${stdout}${stderr}")
endif()

run_game("first" first)
foreach(tap "tapping 'btnOK'" "tapping 'btnPlay'")
  string(FIND "${first}" "HeadlessDriver: ${tap}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "first run: no '${tap}':\n${first}")
  endif()
endforeach()

run_game("second" second)
foreach(tap "tapping 'btnOK'" "tapping 'btnPlay'")
  string(FIND "${second}" "HeadlessDriver: ${tap}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "second run asked for consent or Play again:\n${second}")
  endif()
endforeach()
# From the home screen on, the driver starts the run with a press on the start area.
string(FIND "${second}" "HeadlessDriver: tapping 'pointerEnterGame'" at)
if(at EQUAL -1)
  message(FATAL_ERROR "second run did not start the level from the home screen:\n${second}")
endif()

file(READ "${DATA}/sdk_token.txt" token)
string(STRIP "${token}" token)
if(token STREQUAL "")
  message(FATAL_ERROR "no user token was kept in the data folder")
endif()
string(FIND "${first}${second}" "${token}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the user token went into the log")
endif()
