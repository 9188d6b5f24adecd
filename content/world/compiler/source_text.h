// Reading the map and mission sources: lines of words with their file and
// line number, options written key=value, and error messages that name the
// place ("maps/map5/blocks.map:12: ...").
#pragma once
#include <map>
#include <string>
#include <vector>

struct SourceLine {
  std::string file;
  int number = 0;
  std::string raw;                  // the line as written, without its line end
  std::vector<std::string> words;   // split at blanks; "quoted text" is one word
  std::vector<bool> quoted;         // per word
  int indent = 0;                   // leading blanks
};

// Everything wrong with a source, in the order found.
struct Diagnostics {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;  // what builds but looks wrong in the game
  void Error(const SourceLine& at, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void Warn(const SourceLine& at, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void ErrorIn(const std::string& file, int line, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  bool Ok() const { return errors.empty(); }
};

// Reads a source file into lines.  Every line is kept (a briefing text needs
// its blank lines); comments (# to the end of the line, outside quotes) give
// no words.  False (with an error) when the file cannot be read.
bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, Diagnostics& d);

// A number with nothing after it.
bool ParseNumber(const std::string& word, double& out);
bool ParseInteger(const std::string& word, int& out);

// The words of a line split into positional words and key=value options.
struct Words {
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> options;  // in order, keys may repeat
  const std::string* Option(const std::string& key) const;  // the last one given
  bool Has(const std::string& key) const { return Option(key) != nullptr; }
};
Words SplitWords(const SourceLine& line, size_t first);

// The index just past the "end" line closing the block that starts at
// lines[open] (blocks nest: any line whose first word opens a block in
// `openers`).  lines.size() when it is missing.
size_t BlockEnd(const std::vector<SourceLine>& lines, size_t open,
                const std::vector<std::string>& openers);
