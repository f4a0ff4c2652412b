#include "library_loader.h"

#include "platform_module.h"

namespace {

template <typename Function>
bool Resolve(void* module, const char* name, Function& function, std::string& error) {
  void* address = FindModuleSymbol(module, name);
  if (address == nullptr) {
    error += error.empty() ? "missing entry point(s): " : ", ";
    error += name;
    return false;
  }
  function = reinterpret_cast<Function>(address);
  return true;
}

struct LoadCallName {
  const char* name;
  LoadCall call;
};

constexpr LoadCallName kLoadCallNames[] = {
    {"plain", LoadCall::Plain},
    {"altered", LoadCall::AlteredSearchPath},
    {"dll-dir", LoadCall::DllLoadDirectory},
};

} // namespace

bool ParseLoadCall(const std::string& name, LoadCall& call) {
  for (const LoadCallName& known : kLoadCallNames) {
    if (name == known.name) {
      call = known.call;
      return true;
    }
  }
  return false;
}

bool LoadUserFunctionLibrary(const std::string& path, LoadCall call, UserFunctionLibrary& library,
                             std::string& error) {
  library = UserFunctionLibrary{};
  error.clear();
  void* module = OpenModule(path, call, error);
  if (module == nullptr) {
    error = "cannot load library '" + path + "': " + error;
    return false;
  }
  bool complete = true;
  complete &= Resolve(module, "UF12GetFunctionDefinitions", library.getFunctionDefinitions, error);
  complete &= Resolve(module, "UF12CallFunction", library.callFunction, error);
  complete &= Resolve(module, "UF12CallMemCalcFunction", library.callMemCalcFunction, error);
  complete &= Resolve(module, "UF12ErrorRecovery", library.errorRecovery, error);
  complete &= Resolve(module, "UFInitialize", library.initialize, error);
  complete &= Resolve(module, "UFTerminate", library.terminate, error);
  complete &= Resolve(module, "UFGetVersion", library.getVersion, error);
  complete &= Resolve(module, "UFStartJob", library.startJob, error);
  complete &= Resolve(module, "UFEndJob", library.endJob, error);
  complete &= Resolve(module, "UFSetProductLocale", library.setProductLocale, error);
  if (!complete) {
    error = "'" + path + "' is not a user function library: " + error;
    CloseModule(module);
    library = UserFunctionLibrary{};
    return false;
  }
  library.module = module;
  return true;
}

void UnloadUserFunctionLibrary(UserFunctionLibrary& library) {
  if (library.module != nullptr) {
    CloseModule(library.module);
  }
  library = UserFunctionLibrary{};
}

std::string DefaultLibraryPath() { return ExecutableFolder() + kDefaultLibraryFileName; }
