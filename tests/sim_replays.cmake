# Every staged winning replay plays back headless with every check matching
# and ends in success.  Label "replays".
if(NOT TARGET selkhar-sim)
  return()
endif()
file(GLOB replay_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/replays/mission-*.rec)
foreach(rec ${replay_files})
  get_filename_component(name ${rec} NAME_WE)
  add_test(NAME replay_${name}
    COMMAND sh -c "out=$('$<TARGET_FILE:selkhar-sim>' --replay '${SELKHAR_STAGE}/replays/${name}.rec') && printf '%s' \"$out\" | grep -q '\"missionResult\": 1,'")
  set_tests_properties(replay_${name} PROPERTIES
    LABELS replays
    TIMEOUT 300
    ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1;SDL_AUDIODRIVER=dummy")
endforeach()
