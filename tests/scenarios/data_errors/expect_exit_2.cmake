# Runs the game on one data-error scenario, started on the scene of the script's
# "# scene: NAME" line if it has one (else on the main menu): it must exit with status 2 and print on standard error every
# text of the script's "# stderr: TEXT" lines.
#   cmake -DGAME=path -DSCRIPT=file.txt -P expect_exit_2.cmake
file(STRINGS ${SCRIPT} scene REGEX "^# scene: ")
string(REGEX REPLACE "^# scene: " "" scene "${scene}")
set(start)
if(scene)
  set(start --scene ${scene})
endif()
execute_process(
  COMMAND ${GAME} --headless --store :memory: --seed 1 ${start} --script ${SCRIPT}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(failed FALSE)
if(NOT status EQUAL 2)
  message(SEND_ERROR "exit status ${status}, not 2")
  set(failed TRUE)
endif()
file(STRINGS ${SCRIPT} wanted REGEX "^# stderr: ")
foreach(line ${wanted})
  string(REGEX REPLACE "^# stderr: " "" text "${line}")
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "standard error does not say: ${text}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message("standard output:\n${out}\nstandard error:\n${err}")
endif()
