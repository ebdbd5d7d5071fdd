# A first launch on an empty data folder, played by the scripted player: levels 1 to 3 won,
# each in its first run, the saved progress checked, then a restart that picks up at level 4
# with the same coins.
# cmake -DGIANTS=<exe> -DRESOURCES=<dir> -DDATA=<dir> -P autoplay_first_levels.cmake

file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
file(REMOVE_RECURSE "${DATA}-short")

function(play levels out)
  execute_process(
    COMMAND "${GIANTS}" --headless --autoplay ${levels} --resources "${RESOURCES}" --data-dir "${DATA}"
    OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE code TIMEOUT 600)
  set(log "${stdout}${stderr}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the scripted player exited with ${code}:\n${log}")
  endif()
  set(${out} "${log}" PARENT_SCOPE)
endfunction()

function(saved file key out)
  file(READ "${DATA}/${file}" text)
  string(JSON value ERROR_VARIABLE error GET "${text}" ${key})
  if(error)
    message(FATAL_ERROR "${file}: ${error}\n${text}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

play(3 first)
foreach(n 1 2 3)
  if(NOT first MATCHES "autoplay: level ${n} [A-Za-z0-9_]+: won")
    message(FATAL_ERROR "level ${n} was not won:\n${first}")
  endif()
  # The first levels are won by the three cars of the first run, with no help bought.
  if(NOT first MATCHES "autoplay: level ${n} [A-Za-z0-9_]+: won[^\n]* 1 runs, 0 lost")
    message(FATAL_ERROR "level ${n} took more than its first run:\n${first}")
  endif()
endforeach()
if(NOT first MATCHES "autoplay: home screen at level 1 with 0 coins")
  message(FATAL_ERROR "an empty data folder did not start at level 1 without coins:\n${first}")
endif()

# Every won level pays: the coins saved are the sum of the three lines'.
string(REGEX MATCHALL "won, [0-9]+ stars, [0-9]+ coins" paid "${first}")
set(sum 0)
foreach(p ${paid})
  string(REGEX REPLACE ".*stars, ([0-9]+) coins" "\\1" c "${p}")
  if(c EQUAL 0)
    message(FATAL_ERROR "a won level paid no coins:\n${first}")
  endif()
  math(EXPR sum "${sum} + ${c}")
endforeach()

saved(SECRET_UI_V1.es3 "LifetimeData;value;SavedLevelIndex" level)
saved(SECRET_UI_V1.es3 "LifetimeData;value;SavedNumEarnedCoins" coins)
saved(SECRET_UI_V1.es3 "LifetimeData;value;SavedFristEnterGame" firstEnter)
if(NOT level EQUAL 3)
  message(FATAL_ERROR "saved level index ${level}, not 3 (level 4)")
endif()
if(NOT coins EQUAL sum)
  message(FATAL_ERROR "saved coins ${coins}, but the levels paid ${sum}:\n${first}")
endif()
if(NOT firstEnter EQUAL 0)
  message(FATAL_ERROR "the first launch is still marked as not played")
endif()
# Level 3 unlocks the first vehicle of the table (ID 0), which then drives in it.
saved(SECRET_Vehicles.es3 "UnlockVehicleList;value;0;ID" vehicle)
if(NOT vehicle EQUAL 0)
  message(FATAL_ERROR "the first vehicle was not unlocked (found ID ${vehicle})")
endif()

# A returning player: no consent, no Play button, straight to level 4 with the same coins.
play(1 second)
if(NOT second MATCHES "autoplay: home screen at level 4 with ${coins} coins")
  message(FATAL_ERROR "the restart did not resume at level 4 with ${coins} coins:\n${second}")
endif()
foreach(tap "tapping 'btnOK'" "tapping 'btnPlay'")
  string(FIND "${second}" "AutoPlayer: ${tap}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the restart asked for consent or Play again:\n${second}")
  endif()
endforeach()
if(NOT second MATCHES "autoplay: level 4 [A-Za-z0-9_]+: won")
  message(FATAL_ERROR "level 4 was not won after the restart:\n${second}")
endif()

# A level that cannot be won in the time given ends the run non-zero, saying so.
execute_process(
  COMMAND "${GIANTS}" --headless --autoplay 1 --frames 600 --resources "${RESOURCES}" --data-dir "${DATA}-short"
  OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE code TIMEOUT 120)
if(code EQUAL 0 OR NOT "${stdout}${stderr}" MATCHES "the scripted player stopped after 0 of 1 levels")
  message(FATAL_ERROR "a run cut short did not fail (exit ${code}):\n${stdout}${stderr}")
endif()
