#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "library_loader.h"
#include "platform_module.h"

const char* const kDefaultLibraryFileName = "libdtstring.so";
const char* const kLocaleLibraryFileName = "libbrennic-1-0.so";

// dlopen has one way to load: every LoadCall is the same, and the
// library's RUNPATH ($ORIGIN) finds its locale library beside it.
void* OpenModule(const std::string& path, LoadCall, std::string& error) {
  // A bare file name would send dlopen down the search path; a host names
  // the file it means.
  const std::string resolved = path.find('/') == std::string::npos ? "./" + path : path;
  void* module = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "unknown error";
  }
  return module;
}

void* FindModuleSymbol(void* module, const char* name) { return dlsym(module, name); }

void CloseModule(void* module) { dlclose(module); }

std::string ExecutableFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) {
    return "./";
  }
  std::string folder(path, static_cast<std::size_t>(length));
  return folder.substr(0, folder.rfind('/') + 1);
}
