# Replays the kept recording and compares the event log byte for byte with
# the kept one (see scripts/determinism, which also records them anew).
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
