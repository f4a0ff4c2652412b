// Start-up, shut-down and the localized description lines.
#pragma once

#include <cstdint>

// The platform's handle of the library's own module, written on every load
// notification (Windows) or once at load time (elsewhere).
extern void* ModuleHandle;
// The opened resource module; null while none is open.
extern void* ResourceHandle;
// The product locale the host last set; only its low 16 bits select texts.
extern int32_t ProductLocale;

// Loads string ids 1 to 8 into the description-line buffers, if a
// resource module is open.
void LoadLocalizedTexts();
