#include "platform/gfx_gl_program_cache.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/os_regular_file.h"
#include "platform/program_file.h"

namespace {

// FNV-1a over the driver's name and version and both sources: a new driver
// or a changed program is a new key.
uint64_t Mix(uint64_t h, const char* s) {
  for (; s && *s; s++) h = (h ^ static_cast<uint8_t>(*s)) * 1099511628211ull;
  return (h ^ 0xFFu) * 1099511628211ull;  // ends each part, so "ab"+"c" != "a"+"bc"
}

// <cache folder>/programs/<key>.bin, its folders made when `make`.
bool PathOf(uint64_t key, bool make, std::string* path) {
  char dir[4096];
  if (!OsUserCacheDir(dir, sizeof dir)) return false;
  const std::string folder = std::string(dir) + "/programs";
  if (make && !OsMakeFolders(folder.c_str())) return false;
  char name[32];
  snprintf(name, sizeof name, "/%016llx.bin", static_cast<unsigned long long>(key));
  *path = folder + name;
  return true;
}

// The whole of a regular file no bigger than a stored program can be.
bool ReadKept(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = OpenRegularFileForReading(path.c_str());
  if (!f) return false;
  long size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
  bool ok = size > 0 && static_cast<unsigned long>(size) <= ProgramFileMaxBinary + 64u &&
            fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes->resize(static_cast<size_t>(size));
    ok = fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
  }
  fclose(f);
  return ok;
}

bool ProgramBinariesWork() {
  static int known = -1;
  if (known < 0) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    known = formats > 0 && getenv("SELKHAR_NO_PROGRAM_CACHE") == nullptr;
  }
  return known == 1;
}

}  // namespace

uint64_t GfxGlProgramCacheKey(const char* vertexSource, const char* fragmentSource) {
  uint64_t h = 14695981039346656037ull;
  h = Mix(h, reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
  h = Mix(h, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  h = Mix(h, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  h = Mix(h, vertexSource);
  return Mix(h, fragmentSource);
}

GLuint GfxGlCachedProgram(uint64_t key) {
  if (!ProgramBinariesWork()) return 0;
  std::string path;
  std::vector<uint8_t> bytes;
  if (!PathOf(key, false, &path) || !ReadKept(path, &bytes)) return 0;
  ProgramFile file;
  if (!ParseProgramFile(bytes.data(), bytes.size(), key, &file)) return 0;
  GLuint id = glCreateProgram();
  glProgramBinary(id, file.format, file.binary, static_cast<GLsizei>(file.length));
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok) return id;
  // Another driver build, or a damaged file: compiled again and stored anew.
  glDeleteProgram(id);
  while (glGetError() != GL_NO_ERROR) {
  }
  return 0;
}

void GfxGlCacheProgram(uint64_t key, GLuint program) {
  if (!program || !ProgramBinariesWork()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<uint32_t>(length) > ProgramFileMaxBinary) return;
  std::vector<uint8_t> binary(static_cast<size_t>(length));
  GLenum format = 0;
  GLsizei got = 0;
  glGetProgramBinary(program, length, &got, &format, binary.data());
  if (got != length) {
    while (glGetError() != GL_NO_ERROR) {
    }
    return;
  }
  const std::vector<uint8_t> bytes =
      EncodeProgramFile(key, format, binary.data(), static_cast<uint32_t>(length));
  std::string path;
  if (!PathOf(key, true, &path)) return;
  // Written beside and renamed over, so a reader never sees half a file.
  std::string temp = path + "." + std::to_string(getpid());
  FILE* f = fopen(temp.c_str(), "wb");
  if (!f) return;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = fclose(f) == 0 && ok;
  if (!ok || rename(temp.c_str(), path.c_str()) != 0) remove(temp.c_str());
}
