#include "lifecycle.h"

#include "exports.h"
#include "locale_library.h"
#include "registry.h"

void* ModuleHandle = nullptr;
void* ResourceHandle = nullptr;
int32_t ProductLocale = 0;

namespace {
constexpr char16_t kResourceModulePattern[] = u"mirzel%L.dll";
constexpr uint16_t kVersion = 0x0C00; // 12 in the high byte, as in "UF12"
} // namespace

void LoadLocalizedTexts() {
  if (ResourceHandle == nullptr) {
    return;
  }
  // Only the low 16 bits select the texts; they travel zero-extended.
  const uint32_t locale = static_cast<uint32_t>(ProductLocale) & 0xFFFFu;
  for (int32_t id = 1; id <= static_cast<int32_t>(kFunctionCount); ++id) {
    LoadResourceString(ResourceHandle, locale, id, LocalizedTextBuffer[id - 1],
                       static_cast<int32_t>(kLocalizedTextCapacity));
  }
}

int32_t UFInitialize() {
  if (ResourceHandle == nullptr) {
    ResourceHandle = OpenResourceModule(ModuleHandle, 0, kResourceModulePattern, 1);
  }
  LoadLocalizedTexts();
  BuildCatalog();
  return 0;
}

int32_t UFTerminate() {
  if (ResourceHandle != nullptr) {
    CloseResourceModule(ResourceHandle);
    ResourceHandle = nullptr;
  }
  ReleaseCatalog();
  return 0;
}

uint16_t UFGetVersion() { return kVersion; }

void UFStartJob() {}

void UFEndJob() {}

void UFSetProductLocale(int32_t locale) {
  if (locale == ProductLocale) {
    return;
  }
  ProductLocale = locale;
  LoadLocalizedTexts();
  RefreshCatalogTexts();
}
