/*
 * Turns source files into numbered lines of words and gathers the complaints about them.
 * ReadSourceLines splits the text, SplitWords then sorts one line's words into arguments and
 * options, and BlockEnd finds where a nested block stops. The number parsers report failure only
 * by their result, leaving the message to the caller, who has the SourceLine that Diagnostics
 * needs to name the place.
 */
#include "content/world/compiler/source_text.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string Format(const char* format, va_list args) {
  // Longer messages are cut to 1023 characters.
  char text[1024];
  vsnprintf(text, sizeof text, format, args);
  return text;
}

}  // namespace

void Diagnostics::Error(const SourceLine& at, const char* format, ...) {
  va_list args;
  va_start(args, format);
  errors.push_back(at.file + ":" + std::to_string(at.number) + ": " + Format(format, args));
  va_end(args);
}

void Diagnostics::Warn(const SourceLine& at, const char* format, ...) {
  va_list args;
  va_start(args, format);
  warnings.push_back(at.file + ":" + std::to_string(at.number) + ": warning: " + Format(format, args));
  va_end(args);
}

void Diagnostics::ErrorIn(const std::string& file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string where = line > 0 ? file + ":" + std::to_string(line) + ": " : file + ": ";
  errors.push_back(where + Format(format, args));
  va_end(args);
}

bool ReadSourceLines(const std::string& path, std::vector<SourceLine>& lines, Diagnostics& d) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) {
    d.ErrorIn(path, 0, "cannot read: %s", strerror(errno));
    return false;
  }
  std::string all;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) all.append(buffer, n);
  fclose(f);

  int number = 0;
  size_t at = 0;
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    // A last line without a line end still counts, while a line end at the very end of the file
    // adds no empty line.
    if (end == std::string::npos) end = all.size();
    std::string raw = all.substr(at, end - at);
    at = end + 1;
    number++;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    SourceLine line;
    line.file = path;
    line.number = number;
    line.raw = raw;
    size_t i = 0;
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) i++;
    line.indent = static_cast<int>(i);
    bool open = false;
    while (i < raw.size()) {
      char c = raw[i];
      if (c == ' ' || c == '\t') {
        i++;
        continue;
      }
      // A # ends the line even straight after a word: box#old gives the word box.
      if (c == '#') break;
      if (c == '"') {
        size_t close = raw.find('"', i + 1);
        if (close == std::string::npos) {
          d.Error(line, "a quoted text is not closed");
          open = true;
          break;
        }
        line.words.push_back(raw.substr(i + 1, close - i - 1));
        line.quoted.push_back(true);
        i = close + 1;
        continue;
      }
      // Quotes count only at the start of a word, so name="a b" becomes the two words name="a and
      // b".
      size_t start = i;
      while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '#') i++;
      line.words.push_back(raw.substr(start, i - start));
      line.quoted.push_back(false);
    }
    // A line with an unclosed quote is dropped but reading goes on, so later mistakes are reported
    // too. The function still returns true; callers learn of this from the Diagnostics.
    if (open) continue;
    lines.push_back(line);
  }
  return true;
}

bool ParseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = strtod(word.c_str(), &end);
  // The whole word must be used up. out == out is false only for NaN, and the limits turn away
  // infinity. Unlike ParseInteger, this may have written out when it fails.
  return errno == 0 && end && *end == '\0' && out == out && out < 1e9 && out > -1e9;
}

bool ParseInteger(const std::string& word, int& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = strtol(word.c_str(), &end, 10);
  // Only base ten within a million either way is accepted.
  if (errno != 0 || !end || *end != '\0' || v < -1000000 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

const std::string* Words::Option(const std::string& key) const {
  const std::string* found = nullptr;
  for (const auto& o : options)
    if (o.first == key) found = &o.second;
  return found;
}

Words SplitWords(const SourceLine& line, size_t first) {
  Words w;
  for (size_t i = first; i < line.words.size(); i++) {
    const std::string& word = line.words[i];
    // Quoted words are always arguments, which lets a text contain an equals sign. So is a word
    // that begins with one, as it has no key.
    size_t eq = line.quoted[i] ? std::string::npos : word.find('=');
    if (eq != std::string::npos && eq > 0)
      w.options.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    else
      w.args.push_back(word);
  }
  return w;
}

size_t BlockEnd(const std::vector<SourceLine>& lines, size_t open,
                const std::vector<std::string>& openers) {
  int depth = 0;
  for (size_t i = open; i < lines.size(); i++) {
    if (lines[i].words.empty()) continue;
    const std::string& w = lines[i].words[0];
    // lines[open] must itself be an opener, since it raises the depth to 1. Opener, opener, end,
    // end counts 1, 2, 1, 0 and returns the index after the second end.
    if (w == "end") {
      if (--depth == 0) return i + 1;
    } else {
      for (const std::string& o : openers)
        if (w == o) {
          depth++;
          break;
        }
    }
  }
  return lines.size();
}
