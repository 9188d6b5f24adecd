// config.dat as readable text: one "name = value" line per setting.
#pragma once
#include <cstdint>
#include <string>

struct SettingsBlock {
  uint8_t bytes[47];
};

// Sensible defaults for a modern keyboard and mouse (WASD, mouse look,
// left button fire).
SettingsBlock DefaultSettings();
std::string FormatSettings(const SettingsBlock& s);
// Applies "name = value" (or "name=value") to s; false with a message in
// `error` when the name or value is not known or out of range.
bool ApplySetting(SettingsBlock& s, const std::string& line, std::string& error);
// Applies every line of a text ('#' starts a comment); the error names the line.
bool ApplySettingsText(SettingsBlock& s, const std::string& text, std::string& error);
// The names of every key a binding can name, for --keys.
std::string ListBindableKeys();
