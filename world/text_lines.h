// Line reading for the game's text files (messages, add-on missions, custom
// objects).  The files come from Windows as often as from Linux, so a CR LF
// line end reads as a single LF, as a text-mode read would give it.
#pragma once
#include <cstdio>

// Removes one trailing newline, if there is one; nothing else changes.
void StripNewline(char* s);

// No line of the game's text files comes near this many bytes.  A line that
// runs on past it without a newline ends its file: a reader never goes
// through an endless or huge file byte by byte looking for a line end.
constexpr int TextLineByteLimit = 4096;

// Reads one line into out (at most size - 1 bytes, newline included when it
// fits, always terminated).  A line longer than that is cut: the rest of it,
// up to and including its newline, is skipped so that the following lines
// stay in step.  When TextLineByteLimit bytes go by without a newline the
// file is read no further (every later read finds its end).  Returns 0 at the
// end of the file when nothing was read (out is then empty), 1 otherwise.
int ReadTextLine(FILE* file, char* out, int size);

// Moves to the end of the file, so that what follows reads as missing.
void EndTextFile(FILE* file);

// A decimal integer as the game's text files write it: leading blanks and a
// sign allowed, anything after the digits ignored, 0 when there are none.
// Values beyond the int range are held at its ends.
int ParseDecimal(const char* text);
