/*
 * Three C functions log their arguments in one shared instance and answer from its settings; no
 * module is opened or freed. A test resets the instance, sets the answers it wants, runs the code
 * under test and then reads or counts the logged calls. Log and settings both last until the next
 * reset, so a test without one still sees the calls before it.
 */
#include "recording_locale_library.h"

#include <algorithm>

#include "host_interface/locale_library.h"

namespace {
RecordingLocaleLibrary Instance;

std::u16string Decimal(uint32_t value) {
  std::u16string digits;
  // The body runs before the check, so 0 gives one digit and not an empty text.
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value /= 10;
  } while (value != 0);
  return digits;
}
} // namespace

RecordingLocaleLibrary& LocaleLibraryDouble() { return Instance; }

void ResetLocaleLibraryDouble() { Instance = RecordingLocaleLibrary{}; }

std::size_t RecordingLocaleLibrary::Count(LocaleLibraryCall::Kind kind) const {
  std::size_t count = 0;
  for (const auto& call : calls) {
    count += call.kind == kind ? 1 : 0;
  }
  return count;
}

std::u16string RecordingLocaleLibrary::LineFor(const std::u16string& prefix, uint32_t locale, int32_t id) {
  // A negative id is written as its unsigned value: -1 gives 4294967295.
  return prefix + Decimal(locale) + u":" + Decimal(static_cast<uint32_t>(id));
}

extern "C" {

void* OpenResourceModule(void* owner, int32_t reserved, const char16_t* pattern, int32_t flags) {
  Instance.calls.push_back({LocaleLibraryCall::Open, owner, 0, 0, nullptr, 0,
                            pattern != nullptr ? pattern : u"", reserved, flags});
  return Instance.openResult;
}

int32_t LoadResourceString(void* module, uint32_t locale, int32_t id, char16_t* buffer, int32_t capacity) {
  Instance.calls.push_back({LocaleLibraryCall::Load, module, locale, id, buffer, capacity, {}, 0, 0});
  // The call is already in the log here, so refused loads are counted too.
  if (Instance.failLoads || capacity <= 0) {
    return 0;
  }
  std::u16string line = Instance.lineLength != 0
                            ? std::u16string(Instance.lineLength, u'x')
                            : RecordingLocaleLibrary::LineFor(Instance.prefix, locale, id);
  // One unit is kept for the terminator: a line of 10 units with capacity 4 is cut to 3, and 3 is
  // returned.
  const std::size_t units = std::min(line.size(), static_cast<std::size_t>(capacity) - 1);
  line.copy(buffer, units);
  buffer[units] = 0;
  return static_cast<int32_t>(units);
}

int32_t CloseResourceModule(void* module) {
  Instance.calls.push_back({LocaleLibraryCall::Close, module, 0, 0, nullptr, 0, {}, 0, 0});
  return 0;
}
}
