// The library's exported entry points, with C linkage, found by the host
// by name. The function family lives in exports.cpp, the lifecycle family
// in lifecycle.cpp.
#pragma once

#include <cstdint>

#include "uf_records.h"

// On Windows the .def file names the exports; marked dllexport as well,
// they stay visible to link-time optimisation, which does not read it.
#if defined(_WIN32)
#define UF_EXPORT __declspec(dllexport)
#else
#define UF_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
UF_EXPORT unsigned char* UF12GetFunctionDefinitions();
UF_EXPORT UFStatus UF12CallFunction(uint32_t index, UFInvocation* invocation);
UF_EXPORT UFStatus UF12CallMemCalcFunction(uint32_t index, void* request);
UF_EXPORT const char16_t* UF12ErrorRecovery(const void* errorInfo);

UF_EXPORT int32_t UFInitialize();
UF_EXPORT int32_t UFTerminate();
UF_EXPORT uint16_t UFGetVersion();
UF_EXPORT void UFStartJob();
UF_EXPORT void UFEndJob();
UF_EXPORT void UFSetProductLocale(int32_t locale);
}
