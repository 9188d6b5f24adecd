# Every generated file, by generator.  Paths are relative to the data tree.
content_generator(sounds SOURCES gen/sounds.cpp OUTPUTS
  sound/bang1.wav sound/bang2.wav sound/bang3.wav sound/bang4.wav sound/bang5.wav
  sound/hit1.wav sound/hit2.wav sound/hit3.wav sound/bang.wav sound/hyu.wav
  sound/ka.wav sound/can.wav sound/cco.wav sound/dan.wav)

set(CHARACTER_SKINS soldier_black soldier_green soldier_white hage soldier_violet soldier_blue
  robot gs soldier0 police riiman syatu islam woman civ1 civ2 civ3 soldier1 soldier2
  zombie1 zombie2 zombie3 zombie4 riiman_g riiman_k islam2 riiman_b syatu2 soldier3 brelloc)
set(character_files model/leg.x)
foreach(n 0 1 2 3 4 5)
  list(APPEND character_files model/up${n}.x)
endforeach()
foreach(n 01 02 03 04)
  list(APPEND character_files model/walk${n}.x)
endforeach()
foreach(n 01 02 03 04 05 06)
  list(APPEND character_files model/run${n}.x)
endforeach()
foreach(n 00 01 02)
  list(APPEND character_files model/arm${n}.x)
endforeach()
foreach(s ${CHARACTER_SKINS})
  list(APPEND character_files model/${s}.bmp)
endforeach()
content_generator(characters
  SOURCES gen/characters.cpp gen/body.cpp gen/skins_table.cpp gen/skins_paint.cpp
  OUTPUTS ${character_files})
