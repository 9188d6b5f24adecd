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

# Every catalogue row for 50,000 frames (25 minutes of play), a briefed
# mission restarted from its files every 3,000 so that it stays in play past
# its result; its resident set may not grow by more than 1 MB from frame
# 5,000 to the last (the anonymous part: pages of the program's files come
# and go as other work on the machine needs memory).  Each row also runs 5,000 frames with the variant
# tables, and the start-up runs through the opening and well into the
# mission list.
foreach(row RANGE 0 64)
  add_test(NAME soak_row_${row}
    COMMAND selkhar-sim --mission ${row} --frames 50000 --seed ${row} --restart-every 3000
            --rss-check 5000)
  add_test(NAME soak_variant_row_${row}
    COMMAND selkhar-sim --variant --mission ${row} --frames 5000 --seed ${row})
endforeach()
add_test(NAME soak_startup COMMAND selkhar-sim --startup --frames 5000)
get_property(sim_soak_tests DIRECTORY PROPERTY TESTS)
list(FILTER sim_soak_tests INCLUDE REGEX "^soak_")
# AddressSanitizer holds freed memory back (256 MB by default) to catch a use
# after a free.  The recording device frees its log of every frame and a
# restart frees what the loads read, so that hold would read as growth of the
# resident set: the soak keeps none and measures the game's own.  Nor does it
# hand freed pages back to the system every few seconds of wall time, which
# moved the figures by up to 1.6 MB either way with the load on the machine:
# the resident set then grows only when the game needs more than it did.
set_tests_properties(${sim_soak_tests} PROPERTIES
  LABELS soak
  TIMEOUT 3600
  ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1;ASAN_OPTIONS=quarantine_size_mb=0:allocator_release_to_os_interval_ms=-1;SDL_AUDIODRIVER=dummy")
