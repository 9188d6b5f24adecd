# Every generated file, by generator.  Paths are relative to the data tree.
content_generator(sounds SOURCES gen/sounds.cpp OUTPUTS
  sound/bang1.wav sound/bang2.wav sound/bang3.wav sound/bang4.wav sound/bang5.wav
  sound/hit1.wav sound/hit2.wav sound/hit3.wav sound/bang.wav sound/hyu.wav
  sound/ka.wav sound/can.wav sound/cco.wav sound/dan.wav)
