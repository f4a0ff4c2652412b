// Reads the library's lifecycle state as the host sees it: catalog texts,
// message texts, and what the library asked of the locale library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host_interface/exports.h"
#include "host_interface/library_state.h"
#include "host_interface/registry.h"
#include "recording_locale_library.h"

inline std::u16string TextOrNull(const char16_t* text) { return text != nullptr ? text : u"<null>"; }

// The description copy that catalog entry `index` holds.
inline std::u16string CatalogDescription(std::size_t index) {
  return TextOrNull(uf::Load<const char16_t*>(uf::State.catalogEntries + index * uf::kEntrySize,
                                              uf::kEntryDescriptionText));
}

inline const char16_t* MessagePointer(uint16_t index) {
  unsigned char errorInfo[4] = {};
  uf::Store(errorInfo, uf::kErrorInfoMessageIndex, index);
  return UF12ErrorRecovery(errorInfo);
}

// The line the recording double writes for string `id`.
inline std::u16string DoubleLine(uint32_t locale, int32_t id) {
  return RecordingLocaleLibrary::LineFor(LocaleLibraryDouble().prefix, locale, id);
}
