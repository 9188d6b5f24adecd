// selkhar.ini: what each line does, the warnings that name the line and the
// default kept, and a missing file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/settings_ini.h"

namespace {

struct Parsed {
  // Starts as the defaults, so a setting the text leaves out, or gets wrong, reads back as its
  // default.
  IniSettingsRecord s;
  std::string warnings;
  int count;
};

// Runs the parser on text held in memory and collects its warnings in a string, so no file or
// stderr capture is needed.
Parsed Parse(const std::string& text) {
  Parsed p{DefaultIniSettings(), "", 0};
  char* buf = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&buf, &size);
  p.count = ParseSettingsIni(text.data(), text.size(), "selkhar.ini", &p.s, out);
  // The stream must be closed before buf and size are read: open_memstream only brings them up to
  // date on a flush or close. The buffer then belongs to the caller, hence the free after the
  // copy.
  fclose(out);
  p.warnings.assign(buf, size);
  free(buf);
  return p;
}

TEST(SettingsIni, ReadsEverySettingWithCommentsSpacesAndCase) {
  Parsed p = Parse(
      "# mine\r\n"
      "  scale = INTEGER   # crisp\r\n"
      "pad_look=45\n"
      "\n"
      "pad_invert_look = yes\n"
      "PAD_DEAD_ZONE = 0");  // no newline at the end
  EXPECT_EQ(p.warnings, "");
  EXPECT_EQ(p.s.scale, IniScaleInteger);
  EXPECT_EQ(p.s.padLook, 45);
  EXPECT_EQ(p.s.padInvertLook, 1);
  EXPECT_EQ(p.s.padDeadZone, 0);
}

TEST(SettingsIni, BadLinesWarnWithTheirNumberAndKeepTheDefault) {
  struct Case {
    const char* text;
    const char* warning;
  } const cases[] = {
      {"scale = huge\n", "selkhar.ini:1: scale = \"huge\" is not smooth or integer; using the default smooth\n"},
      {"\npad_look = 0\n", "selkhar.ini:2: pad_look = \"0\" is not a whole number 1-100; using the default 20\n"},
      {"pad_look = 101\n", "selkhar.ini:1: pad_look = \"101\" is not a whole number 1-100; using the default 20\n"},
      {"pad_look = 2.5\n", "selkhar.ini:1: pad_look = \"2.5\" is not a whole number 1-100; using the default 20\n"},
      {"pad_look = -5\n", "selkhar.ini:1: pad_look = \"-5\" is not a whole number 1-100; using the default 20\n"},
      {"pad_look =\n", "selkhar.ini:1: pad_look = \"\" is not a whole number 1-100; using the default 20\n"},
      {"pad_dead_zone = 95\n", "selkhar.ini:1: pad_dead_zone = \"95\" is not a whole number 0-90; using the default 20\n"},
      {"pad_invert_look = maybe\n", "selkhar.ini:1: pad_invert_look = \"maybe\" is not yes or no; using the default no\n"},
      {"volume = 3\n", "selkhar.ini:1: unknown setting \"volume\" ignored\n"},
      {"# ok\nscale smooth\n", "selkhar.ini:2: expected name = value; line ignored\n"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.text);
    EXPECT_EQ(p.warnings, c.warning) << c.text;
    // The count is of lines that drew a warning. Good lines and comments add nothing, so the case
    // with "# ok" in front still gives 1.
    EXPECT_EQ(p.count, 1) << c.text;
    EXPECT_EQ(p.s.scale, IniScaleSmooth) << c.text;
    EXPECT_EQ(p.s.padLook, 20) << c.text;
  }
  // A bad value after a good one goes back to the default, not the earlier value.
  Parsed p = Parse("pad_look = 50\npad_look = 500\n");
  EXPECT_EQ(p.s.padLook, 20);
}

// Two bad lines come before a good one, so the last check shows that the parser picks up again at
// the next line break.
TEST(SettingsIni, LongLinesAndNulBytesAreOnlyBadLines) {
  std::string text = "pad_look = " + std::string(400, '7') + "\n";
  // The length is passed because a plain C string would end at the NUL, after "sca". The 17 counts
  // 3 letters, the NUL, and the 13 characters of "le = integer" with its line break.
  text += std::string("sca\0le = integer\n", 17);
  text += "scale = integer\n";
  Parsed p = Parse(text);
  EXPECT_EQ(p.count, 2);
  EXPECT_EQ(p.s.padLook, 20);
  EXPECT_EQ(p.s.scale, IniScaleInteger);
}

TEST(SettingsIni, AMissingFileMeansTheDefaults) {
  // A value that is neither the default nor in the file, so the test fails if a missing file
  // merely leaves the old settings in place.
  IniSettings.padLook = 77;
  EXPECT_EQ(ReadSettingsIni("/nonexistent/selkhar.ini"), 0);
  EXPECT_EQ(IniSettings.padLook, DefaultIniSettings().padLook);
  EXPECT_EQ(IniSettings.scale, IniScaleSmooth);
}

}  // namespace
