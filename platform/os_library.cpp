// Shared libraries: "name.dll" is "libname.so" beside the executable, or in
// the install's lib/selkhar/.
#include <dlfcn.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/os.h"

void* OsLoadLibrary(const char* name) { return OsLoadLibraryNoting(name, nullptr); }

void* OsLoadLibraryNoting(const char* name, OsPathTrail* tried) {
  if (tried) tried->count = 0;
  std::string base(name ? name : "");
  size_t n = base.size();
  if (n > 4 && strcasecmp(base.c_str() + n - 4, ".dll") == 0) base.resize(n - 4);
  // Only a plain name is looked up, and only in the game's own folders, so no
  // other directory can supply the library.
  if (base.empty() || base.find('/') != std::string::npos) return nullptr;
  char exe[OsPathSize];
  OsExecutableDir(exe, sizeof exe);
  std::string file = "lib" + base + ".so";
  std::string bin = exe;
  size_t slash = bin.rfind('/');
  std::string prefix = slash == std::string::npos ? "." : slash == 0 ? "" : bin.substr(0, slash);
  for (const std::string& path : {bin + "/" + file, prefix + "/lib/selkhar/" + file}) {
    if (void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
    if (tried && tried->count < OsTrailSize) {
      const char* why = dlerror();
      // The loader starts its reason with the path, which the trail holds already.
      if (why && std::strncmp(why, path.c_str(), path.size()) == 0 && why[path.size()] == ':')
        why += path.size() + (why[path.size() + 1] == ' ' ? 2 : 1);
      std::snprintf(tried->path[tried->count], sizeof tried->path[0], "%s", path.c_str());
      std::snprintf(tried->note[tried->count], sizeof tried->note[0], "%s", why ? why : "");
      tried->count++;
    }
  }
  return nullptr;
}

void* OsGetProcAddress(void* library, const char* symbol) {
  return library ? dlsym(library, symbol) : nullptr;
}

void OsFreeLibrary(void* library) {
  if (library) dlclose(library);
}
