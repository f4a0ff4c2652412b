/*
 * Finds the library file to use, opens it and resolves its ten entry points into a
 * UserFunctionLibrary. Failures come back as a false, null or empty result with a message in the
 * error string. Loading is all or nothing: the module handle is stored only once every entry point
 * is found, and the unload function closes it and empties the record.
 */
#include "library_loader.h"

#include <filesystem>
#include <system_error>

#include "platform_module.h"

namespace {

// Adds a missing name to the error and leaves the function pointer as it was. An empty error gets
// the introduction and later names a comma, as in "missing entry point(s): UFStartJob, UFEndJob".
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

// The error_code overload does not throw; a path that cannot be examined counts as no file.
bool IsFile(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

bool IsFolder(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

std::string GivenLibrary(const std::string& given, std::string& error) {
  const std::filesystem::path path = std::filesystem::u8path(given);
  // Anything but a folder goes back unchanged, even if no such file exists, so that opening it
  // reports the failure.
  if (!IsFolder(path)) {
    return given;
  }
  const std::filesystem::path inside = path / kDefaultLibraryFileName;
  if (IsFile(inside)) {
    return inside.u8string();
  }
  error = "'" + given + "' is a folder without " + kDefaultLibraryFileName +
          ": --library wants the library file or the folder that holds it";
  return std::string();
}

std::string DefaultLibrary(std::string& error) {
  const std::filesystem::path beside = std::filesystem::u8path(DefaultLibraryPath());
  // Normalizing works on the text alone: "/opt/host/.." becomes "/opt/", without following links.
  const std::filesystem::path above =
      (std::filesystem::u8path(ExecutableFolder()) / "..").lexically_normal() / kDefaultLibraryFileName;
  // The file beside the executable wins if both exist.
  for (const std::filesystem::path& candidate : {beside, above}) {
    if (IsFile(candidate)) {
      return candidate.u8string();
    }
  }
  error = std::string("no ") + kDefaultLibraryFileName + " beside ufhost (" + beside.u8string() +
          ") or one folder up (" + above.u8string() + "): name it with --library";
  return std::string();
}

} // namespace

// The name must match exactly, case included; on false the call is left unchanged.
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
  // Overwrites the record without closing a module it may hold, so a loaded library must be
  // unloaded first.
  library = UserFunctionLibrary{};
  error.clear();
  void* module = OpenModule(path, call, error);
  if (module == nullptr) {
    error = "cannot load library '" + path + "': " + error;
    if (error.find(kLocaleLibraryFileName) != std::string::npos) {
      error += "; ufhost loads a locale library first with --locale-library PATH";
    }
    return false;
  }
  // Using &= rather than && runs every Resolve, so the message lists all missing names, not just
  // the first.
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
    // Pointers already resolved would lead into the closed module, so they are cleared too.
    library = UserFunctionLibrary{};
    return false;
  }
  library.module = module;
  return true;
}

// Emptying the record makes a second call do nothing.
void UnloadUserFunctionLibrary(UserFunctionLibrary& library) {
  if (library.module != nullptr) {
    CloseModule(library.module);
  }
  library = UserFunctionLibrary{};
}

// Joined without a separator, so ExecutableFolder has to end with one.
std::string DefaultLibraryPath() { return ExecutableFolder() + kDefaultLibraryFileName; }

std::string LocateLibrary(const std::string& given, std::string& error) {
  error.clear();
  return given.empty() ? DefaultLibrary(error) : GivenLibrary(given, error);
}

// The caller owns the returned handle and gives it back through UnloadLocaleLibrary, which accepts
// the null of a failed load.
void* LoadLocaleLibrary(const std::string& path, std::string& error) {
  error.clear();
  void* module = OpenModule(path, LoadCall::Plain, error);
  if (module == nullptr) {
    error = "cannot load locale library '" + path + "': " + error;
  }
  return module;
}

void UnloadLocaleLibrary(void* module) {
  if (module != nullptr) {
    CloseModule(module);
  }
}
