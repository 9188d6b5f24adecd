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

set(weapon_files model/bullet.x model/bullet.bmp model/weapon/glock17.bmp)
foreach(w mp5 psg1 m92f glock18 de mac10 ump p90 m4 ak47 aug m249 grenade mp5sd case cg m1 famas mk23 mk23sd)
  list(APPEND weapon_files model/weapon/${w}.x)
  if(NOT w STREQUAL "mk23sd")
    list(APPEND weapon_files model/weapon/${w}.bmp)
  endif()
endforeach()
content_generator(weapons
  SOURCES gen/weapons.cpp gen/weapon_builder.cpp gen/weapon_models.cpp gen/body.cpp
  OUTPUTS ${weapon_files})

set(article_files article/pc.bmp article/pc_sw.bmp article/pc_d.bmp)
foreach(a can isu dan cone)
  list(APPEND article_files article/${a}.x article/${a}.bmp)
endforeach()
foreach(a pc pc2 pc3 pc_w pc2_w pc3_w)
  list(APPEND article_files article/${a}.x)
endforeach()
content_generator(articles SOURCES gen/articles.cpp OUTPUTS ${article_files})

content_generator(font SOURCES gen/font.cpp OUTPUTS char.dds title.dds)

content_generator(sprites SOURCES gen/sprites.cpp OUTPUTS smoke.dds mflash.dds blood.dds yakkyou.dds scope.dds)

content_generator(sky SOURCES gen/sky.cpp OUTPUTS sky/sky.x sky/sky1.bmp sky/sky2.bmp sky/sky3.bmp sky/sky4.bmp sky/sky5.bmp)

set(SURFACE_TEXTURES concrete concrete_dark brick metal metal_floor wood crate tiles asphalt grass sand snow
  rock plaster carpet ceiling)
set(surface_files "")
foreach(s ${SURFACE_TEXTURES})
  list(APPEND surface_files texture/${s}.bmp)
endforeach()
content_generator(surfaces SOURCES gen/surfaces.cpp OUTPUTS ${surface_files})

# Mip chains beside the pictures, as many levels as the game loads of each:
# the character skins two, the map surfaces four, the rest the whole chain.
# The glyph atlas is loaded with one level and has none.
set(skin_pictures "")
foreach(s ${CHARACTER_SKINS})
  list(APPEND skin_pictures model/${s}.bmp)
endforeach()
content_mips(2 ${skin_pictures})
content_mips(4 ${surface_files})
set(full_chain_pictures "")
foreach(f ${weapon_files} ${article_files} sky/sky1.bmp sky/sky2.bmp sky/sky3.bmp sky/sky4.bmp
    sky/sky5.bmp smoke.dds mflash.dds blood.dds yakkyou.dds scope.dds title.dds)
  if(f MATCHES "\\.(bmp|dds)$")
    list(APPEND full_chain_pictures ${f})
  endif()
endforeach()
content_mips(0 ${full_chain_pictures})

# Far copies beside every model the game loads as it is.
set(models "")
foreach(f ${character_files} ${weapon_files} ${article_files} sky/sky.x)
  if(f MATCHES "\\.x$")
    list(APPEND models ${f})
  endif()
endforeach()
content_far_copies(${models})
