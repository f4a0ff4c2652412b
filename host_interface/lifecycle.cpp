// Start-up, shut-down, jobs and the product locale: the lifecycle family of
// entry points and the loading of the localized description lines.
#include "exports.h"
#include "library_state.h"
#include "locale_library.h"
#include "registry.h"

namespace {

constexpr char16_t kResourceModulePattern[] = u"mirzel%L.dll";
constexpr uint16_t kVersion = 0x0C00; // 12 in the high byte, as in "UF12"

// Loads each row's string id into its description line, if a resource
// module is open.
void LoadLocalizedTexts() {
  if (uf::State.resourceHandle == nullptr) {
    return;
  }
  // Only the low 16 bits select the texts; they travel zero-extended.
  const uint32_t locale = static_cast<uint32_t>(uf::State.productLocale) & 0xFFFFu;
  for (std::size_t i = 0; i < uf::kFunctionCount; ++i) {
    LoadResourceString(uf::State.resourceHandle, locale, uf::FunctionTable[i].stringId,
                       uf::State.descriptionLines[i], static_cast<int32_t>(uf::kLocalizedTextCapacity));
  }
}

} // namespace

int32_t UFInitialize() {
  if (uf::State.resourceHandle == nullptr) {
    uf::State.resourceHandle = OpenResourceModule(uf::State.moduleHandle, 0, kResourceModulePattern, 1);
  }
  LoadLocalizedTexts();
  uf::BuildCatalog();
  return 0;
}

int32_t UFTerminate() {
  if (uf::State.resourceHandle != nullptr) {
    CloseResourceModule(uf::State.resourceHandle);
    uf::State.resourceHandle = nullptr;
  }
  uf::ReleaseCatalog();
  return 0;
}

uint16_t UFGetVersion() { return kVersion; }

void UFStartJob() {}

void UFEndJob() {}

void UFSetProductLocale(int32_t locale) {
  if (locale == uf::State.productLocale) {
    return;
  }
  uf::State.productLocale = locale;
  LoadLocalizedTexts();
  uf::RefreshCatalogTexts();
}
