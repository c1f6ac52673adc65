# Replays the kept recording and compares the event log byte for byte with
# the kept one (see scripts/determinism, which also records them anew).
# The kept recording is there to cover a level's every ending: it must hold
# a won level, then a lost one, then that level reloaded and won.
file(STRINGS ${DIR}/levels.events endings REGEX "^[0-9]+ complete [0-9]+ [01]$")
set(won_before FALSE)
set(lost "")
set(covered FALSE)
foreach(line IN LISTS endings)
  string(REGEX REPLACE "^[0-9]+ complete ([0-9]+) ([01])$" "\\1;\\2" ending "${line}")
  list(GET ending 0 level)
  list(GET ending 1 won)
  if(won AND NOT "${lost}" STREQUAL "" AND level EQUAL lost)
    set(covered TRUE)
  elseif(won AND "${lost}" STREQUAL "")
    set(won_before TRUE)
  elseif(NOT won AND won_before)
    set(lost ${level})
  endif()
endforeach()
if(NOT covered)
  message(FATAL_ERROR "${DIR}/levels.events does not hold a won level, a lost one and that one "
                      "reloaded and won (scripts/determinism --update records both anew)")
endif()
execute_process(
  COMMAND ${CORN} --headless --no-render --replay ${DIR}/levels.rec --event-log ${OUT}
  RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "corn --replay exited with ${code}: ${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${DIR}/levels.events
  RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the replay's event log ${OUT} differs from ${DIR}/levels.events "
                      "(scripts/determinism --update records both anew after a deliberate change)")
endif()
