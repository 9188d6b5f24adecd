# Checks the floors of the game code: a file includes only its own floor and
# the floors below it, and no game folder includes a library header (those
# stay behind platform/).  Run as: cmake -DSOURCE_DIR=<repo> -P check_floors.cmake
#
#   app/                    5  entry, frame loop, flow screens, mission load
#   render/                 4  drawing
#   world/ combat/ ai/      3  the rules
#   data/                   2  the built-in tables and their types
#   core/                   1  the shared game state
#   platform/               0  the seam to the libraries
#
# tools/, tests/, bench/, fuzz/ and content/ stand beside the house and may
# include any floor.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "give -DSOURCE_DIR=<the source tree>")
endif()

set(floor_platform 0)
set(floor_core 1)
set(floor_data 2)
set(floor_world 3)
set(floor_combat 3)
set(floor_ai 3)
set(floor_render 4)
set(floor_app 5)
set(game_folders platform core data world combat ai render app)
# Library headers only platform/ (and tonebox/, a library of its own) may see.
set(library_header_regex
    "^<(SDL[^>]*|GL/[^>]*|GLES[^>]*|EGL/[^>]*|KHR/[^>]*|ft2build\\.h|freetype/[^>]*|fontconfig/[^>]*|png\\.h|pngconf\\.h|jpeglib\\.h|turbojpeg\\.h|zlib\\.h|meshoptimizer\\.h)>$")

set(faults "")
set(checked 0)
foreach(folder IN LISTS game_folders)
  set(own ${floor_${folder}})
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(path IN LISTS files)
    math(EXPR checked "${checked} + 1")
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${path}")
    file(STRINGS "${path}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*" "" target "${line}")
      string(REGEX MATCH "^(<[^>]*>|\"[^\"]*\")" target "${target}")
      if(target MATCHES "${library_header_regex}" AND NOT folder STREQUAL "platform")
        list(APPEND faults "${name}: includes the library header ${target}")
      elseif(target MATCHES "^\"([a-z_]+)/")
        set(other ${CMAKE_MATCH_1})
        if(DEFINED floor_${other})
          if(floor_${other} GREATER own)
            list(APPEND faults "${name}: includes ${target}, a floor above ${folder}/")
          endif()
        else()
          list(APPEND faults "${name}: includes ${target}, which is no game floor")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no game sources under ${SOURCE_DIR}")
endif()
if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " text "${faults}")
  message(FATAL_ERROR "${count} includes break the floors:\n  ${text}")
endif()
message(STATUS "${checked} game files keep to their floors")
