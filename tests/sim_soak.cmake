# selkhar-sim's share of the test build: the dependencies of the integration
# tests in tests/sim/, and the long soak runs.
#
# The soak runs carry the label "soak" and are left out of the normal runs.
# Run them in the sanitizer build:  ctest --test-dir build-san -L soak -j$(nproc)
if(NOT TARGET selkhar-sim)
  return()
endif()

if(TARGET test_sim)
  add_dependencies(test_sim selkhar-sim selkhar-sim-alt)
endif()

# Every catalogue row for 5,000 frames with each table set, and the start-up
# through the opening and well into the mission list.
foreach(row RANGE 0 64)
  add_test(NAME soak_row_${row} COMMAND selkhar-sim --mission ${row} --frames 5000 --seed ${row})
  add_test(NAME soak_variant_row_${row}
    COMMAND selkhar-sim --variant --mission ${row} --frames 5000 --seed ${row})
endforeach()
add_test(NAME soak_startup COMMAND selkhar-sim --startup --frames 5000)
get_property(sim_soak_tests DIRECTORY PROPERTY TESTS)
list(FILTER sim_soak_tests INCLUDE REGEX "^soak_")
set_tests_properties(${sim_soak_tests} PROPERTIES
  LABELS soak
  TIMEOUT 3600
  ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1;SDL_AUDIODRIVER=dummy")
