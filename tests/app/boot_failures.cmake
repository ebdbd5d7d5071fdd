# A game that cannot boot exits non-zero with one clear line: a damaged or unknown master scene,
# a master scene without its game manager, a data folder that cannot be written.
# cmake -DGIANTS=<exe> -DWORK=<dir> -P boot_failures.cmake

file(REMOVE_RECURSE "${WORK}")

# Resources of a boot scene and a master scene; `master` is the master scene's file text.
function(boot_case name master_name master)
  set(dir "${WORK}/${name}")
  file(WRITE "${dir}/Scenes/build.json" "{\"scenes\": [\"Boot\", \"Master\"]}")
  file(WRITE "${dir}/Scenes/Boot.json"
       "{\"objects\": [{\"id\": 1, \"name\": \"BootLoader\", \"components\": [{\"type\": \"BootLoader\", \"id\": 2, \"fields\": {\"masterSceneName\": \"${master_name}\"}}]}]}")
  file(WRITE "${dir}/Scenes/Master.json" "${master}")
endfunction()

# Runs the game; it must fail, saying `expected` on exactly one line.
function(expect_failure label expected)
  execute_process(COMMAND "${GIANTS}" --headless --frames 600 ${ARGN}
                  OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE code)
  set(log "${stdout}${stderr}")
  string(REPLACE ";" "," log "${log}")  # a ';' would split the list of matches
  if(code EQUAL 0)
    message(FATAL_ERROR "${label}: exited 0:\n${log}")
  endif()
  string(REGEX MATCHALL "giants: cannot [^\n]*" lines "${log}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${label}: ${count} 'giants: cannot' lines instead of one:\n${log}")
  endif()
  string(FIND "${lines}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${label}: the line does not say '${expected}':\n${log}")
  endif()
endfunction()

boot_case(damaged Master "{\"objects\": [{\"id\": 1, \"na")
expect_failure("damaged master scene" "the master scene 'Master' did not load"
               --resources "${WORK}/damaged" --data-dir "${WORK}/data")

boot_case(unknown Nowhere "{\"objects\": []}")
expect_failure("unknown master scene" "the master scene 'Nowhere' did not load"
               --resources "${WORK}/unknown" --data-dir "${WORK}/data")

boot_case(nomanager Master "{\"objects\": [{\"id\": 1, \"name\": \"Workspace\", \"components\": [{\"type\": \"Workspace\", \"id\": 2}]}]}")
expect_failure("master scene without GameManager" "has no GameManager"
               --resources "${WORK}/nomanager" --data-dir "${WORK}/data")

file(WRITE "${WORK}/not-a-folder" "")
expect_failure("data folder under a file" "cannot write the data folder"
               --resources "${WORK}/nomanager" --data-dir "${WORK}/not-a-folder/data")
