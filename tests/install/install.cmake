# The install as a player meets it: cmake --install into a temporary prefix
# made read-only, then the game, selkhar-setup and the sim from / with a
# home folder of their own.
add_test(NAME install_into_prefix
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/install/install_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(install_into_prefix PROPERTIES TIMEOUT 300)
