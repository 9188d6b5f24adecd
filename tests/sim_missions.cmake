# Every briefed mission gives a player who stands still ten seconds: for each
# row and seeds 1-20, 333 frames with no input must leave the player alive,
# the mission not failed and no enemy in sight of the start for the first
# five seconds.  Four runs of selkhar-sim --survey share the rows so that
# they go side by side.  The sanitizer build checks memory, not content:
# there three seeds are enough.
if(NOT TARGET selkhar-sim)
  return()
endif()
if(SELKHAR_SANITIZE)
  set(stand_still_seeds 3)
else()
  set(stand_still_seeds 20)
endif()
foreach(range "0-14" "15-29" "30-44" "45-57")
  add_test(NAME stand_still_rows_${range}
    COMMAND selkhar-sim --survey ${range} --seeds ${stand_still_seeds})
  set_tests_properties(stand_still_rows_${range} PROPERTIES
    LABELS missions
    TIMEOUT 600
    ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1;SDL_AUDIODRIVER=dummy")
endforeach()
