#include <dlfcn.h>

#include "module_probe.h"

void* OwnerHandle(const UserFunctionLibrary& library) {
  Dl_info info{};
  return dladdr(reinterpret_cast<void*>(library.initialize), &info) != 0 ? info.dli_fbase : nullptr;
}

bool IsLoadedAsModule(const std::filesystem::path& file) {
  // RTLD_NOLOAD only finds an object that is loaded already.
  void* module = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (module != nullptr) {
    dlclose(module);
  }
  return module != nullptr;
}
