// Shared libraries: "name.dll" is "libname.so" beside the executable.
#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/os.h"

namespace {

std::string ExecutableDirectory() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  char* slash = strrchr(buf, '/');
  if (slash) *slash = 0;
  return buf;
}

}  // namespace

void* OsLoadLibrary(const char* name) {
  std::string base(name ? name : "");
  size_t n = base.size();
  if (n > 4 && strcasecmp(base.c_str() + n - 4, ".dll") == 0) base.resize(n - 4);
  // Only a plain name is looked up, and only beside the executable, so no
  // other directory can supply the library.
  if (base.empty() || base.find('/') != std::string::npos) return nullptr;
  std::string path = ExecutableDirectory() + "/lib" + base + ".so";
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* OsGetProcAddress(void* library, const char* symbol) {
  return library ? dlsym(library, symbol) : nullptr;
}

void OsFreeLibrary(void* library) {
  if (library) dlclose(library);
}
