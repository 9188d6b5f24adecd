# The winning replays, one per briefed mission (mission-NN.rec), staged
# beside the game in replays/.  tools/make-replays.sh makes them again when a
# rule or a mission changes.
file(GLOB replay_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/replays/mission-*.rec)
set(REPLAY_OUTPUTS "")
foreach(rec ${replay_files})
  get_filename_component(name ${rec} NAME)
  add_custom_command(OUTPUT ${SELKHAR_STAGE}/replays/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SELKHAR_STAGE}/replays
    COMMAND ${CMAKE_COMMAND} -E copy ${rec} ${SELKHAR_STAGE}/replays/${name}
    DEPENDS ${rec}
    VERBATIM)
  list(APPEND REPLAY_OUTPUTS ${SELKHAR_STAGE}/replays/${name})
endforeach()
add_custom_target(replay_data DEPENDS ${REPLAY_OUTPUTS})
add_dependencies(selkhar_stage replay_data)
# Installed with the data, beside it.
install(FILES ${replay_files} DESTINATION share/selkhar/replays)
