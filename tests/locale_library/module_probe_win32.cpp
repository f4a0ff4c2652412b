#include <windows.h>

#include "module_probe.h"

static_assert(sizeof(wchar_t) == 2, "Windows wide text is 16-bit");

void* OwnerHandle(const UserFunctionLibrary& library) { return library.module; }

// A module mapped as a data file or image resource is not among the
// loader's modules, so GetModuleHandleW does not find it.
bool IsLoadedAsModule(const std::filesystem::path& file) { return GetModuleHandleW(file.c_str()) != nullptr; }
