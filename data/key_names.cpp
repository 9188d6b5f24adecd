/*
 * Translates between virtual-key codes and readable names by searching one table from the top in
 * both directions. No code or name occurs twice, so a name turned into a code and back gives the
 * same key.
 */
#include "data/key_names.h"

#include <strings.h>

namespace {

struct KeyName {
  int vk;
  const char* name;
};

// Covers every code in KeyTable and also keys that no binding byte can name, such as ESCAPE and
// F1, so having a name does not make a key bindable.
const KeyName kNames[] = {
    {1, "LBUTTON"},    {2, "RBUTTON"},     {4, "MBUTTON"},     {8, "BACKSPACE"},
    {9, "TAB"},        {13, "ENTER"},      {16, "SHIFT"},      {17, "CTRL"},
    {18, "ALT"},       {19, "PAUSE"},      {20, "CAPSLOCK"},   {27, "ESCAPE"},
    {32, "SPACE"},     {33, "PAGEUP"},     {34, "PAGEDOWN"},   {35, "END"},
    {36, "HOME"},      {37, "LEFT"},       {38, "UP"},         {39, "RIGHT"},
    {40, "DOWN"},      {45, "INSERT"},     {46, "DELETE"},     {48, "0"},
    {49, "1"},         {50, "2"},          {51, "3"},          {52, "4"},
    {53, "5"},         {54, "6"},          {55, "7"},          {56, "8"},
    {57, "9"},         {65, "A"},          {66, "B"},          {67, "C"},
    {68, "D"},         {69, "E"},          {70, "F"},          {71, "G"},
    {72, "H"},         {73, "I"},          {74, "J"},          {75, "K"},
    {76, "L"},         {77, "M"},          {78, "N"},          {79, "O"},
    {80, "P"},         {81, "Q"},          {82, "R"},          {83, "S"},
    {84, "T"},         {85, "U"},          {86, "V"},          {87, "W"},
    {88, "X"},         {89, "Y"},          {90, "Z"},          {96, "NUMPAD0"},
    {97, "NUMPAD1"},   {98, "NUMPAD2"},    {99, "NUMPAD3"},    {100, "NUMPAD4"},
    {101, "NUMPAD5"},  {102, "NUMPAD6"},   {103, "NUMPAD7"},   {104, "NUMPAD8"},
    {105, "NUMPAD9"},  {106, "MULTIPLY"},  {107, "ADD"},       {109, "SUBTRACT"},
    {110, "DECIMAL"},  {111, "DIVIDE"},    {112, "F1"},        {113, "F2"},
    {114, "F3"},       {115, "F4"},        {116, "F5"},        {117, "F6"},
    {118, "F7"},       {119, "F8"},        {120, "F9"},        {121, "F10"},
    {122, "F11"},      {123, "F12"},       {186, "SEMICOLON"}, {187, "EQUALS"},
    {188, "COMMA"},    {189, "MINUS"},     {190, "PERIOD"},    {191, "SLASH"},
    {192, "GRAVE"},    {219, "LBRACKET"},  {220, "BACKSLASH"}, {221, "RBRACKET"},
    {222, "APOSTROPHE"}, {226, "OEM102"},
};

}  // namespace

// The result points at a string literal, so it stays valid and must not be freed. Code 0, which
// BoundKey gives for an unknown binding, has no name and returns null.
const char* VirtualKeyName(int vk) {
  for (const KeyName& k : kNames)
    if (k.vk == vk) return k.name;
  return nullptr;
}

// The text is matched as a name, not read as a number: "7" gives 55, the digit key, and "55" gives
// -1.
int VirtualKeyFromName(const char* name) {
  if (!name) return -1;
  for (const KeyName& k : kNames)
    if (strcasecmp(k.name, name) == 0) return k.vk;
  return -1;
}
