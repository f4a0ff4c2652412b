// Any 16-bit text, of any length, through the functions that take a text,
// as a host calls them. The input's bytes, two at a time (little-endian),
// are the text's units up to the first zero unit; the text lies in a
// buffer of exactly its length, so that reading past its terminator is
// caught, and the output buffer lies between guard canaries. Every call
// may write only its result; the time string ends within 511 units and is
// the text from position 11 cut at 510 units. For ASCII texts the results
// must equal what the platform's swscanf and wcstol give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalog_functions.h"
#include "core_call.h"
#include "datetime/calendar.h"
#include "fuzz_input.h"
#include "host_interface/exports.h"
#include "platform_scan.h"

namespace {

using dts::FieldsToDayNumber;
using dts::FieldsToSeconds;

constexpr std::size_t kTimePartStart = 11;
constexpr std::size_t kTimeStringLimit = 510;

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// What the platform gives, read as the library reads: the scans with their
// defaults for fields not read, and the fixed fields cut into scratch
// copies converted by wcstol.
struct PlatformResults {
  int32_t date;
  double hundredths;
  int32_t day;
  int32_t seconds;
};

int32_t PlatformField(const char16_t* text, std::size_t length, std::size_t start, std::size_t width) {
  char16_t scratch[33] = {};
  for (std::size_t i = 0; i < width && start + i < length; ++i) {
    scratch[i] = text[start + i];
  }
  return platform_scan::ToInt(scratch);
}

PlatformResults Platform(const char16_t* text, std::size_t length) {
  int32_t date[4] = {1, 1, 1, 0};
  platform_scan::Scan(platform_scan::Format::Date, text, date);
  int32_t time[4] = {0, 0, 0, 0};
  platform_scan::Scan(platform_scan::Format::Time, text + std::min(length, kTimePartStart), time);
  const int32_t day = FieldsToDayNumber(PlatformField(text, length, 0, 4), PlatformField(text, length, 5, 2),
                                        PlatformField(text, length, 8, 2));
  const int32_t seconds =
      FieldsToSeconds(PlatformField(text, length, 11, 2), PlatformField(text, length, 14, 2),
                      PlatformField(text, length, 17, 2));
  return {FieldsToDayNumber(date[0], date[1], date[2]),
          static_cast<double>(((time[0] * 60 + time[1]) * 60 + time[2]) * 100 + time[3]), day, seconds};
}

bool IsAscii(const char16_t* text, std::size_t length) {
  return std::all_of(text, text + length, [](char16_t unit) { return unit < 0x80; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace catalog;
  fuzz::Input input(data, size);
  const uint8_t offset = input.Byte();
  const std::vector<char16_t> units = input.Units();
  const std::u16string text(units.begin(), std::find(units.begin(), units.end(), u'\0'));
  const std::size_t length = text.size();

  harness::HostCall records(core_test::CallCore, offset);
  records.AddText(text);
  int32_t date = 0;
  double hundredths = 0;
  int32_t day = 0;
  int32_t seconds = 0;
  int32_t timeField = 0;
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    if (!TakesText(index)) {
      continue;
    }
    // The other results overwrite the buffer's address in the result area.
    if (WritesText(index)) {
      records.ProvideOutputBuffer();
    }
    Require(records.Call(index) == UFStatusOk);
    Require(records.StrayWriteOf(index).empty());
    switch (index) {
    case kDTSToDateW:
      date = records.ResultInt32(0);
      break;
    case kDTSToTimeStringW: {
      const std::size_t start = std::min(length, kTimePartStart);
      Require(records.OutputText() == text.substr(start, kTimeStringLimit));
      break;
    }
    case kDTSToSecondsW:
      hundredths = records.ResultNumber();
      break;
    case kDTSToDateTimeW:
      day = records.ResultInt32(0);
      seconds = records.ResultInt32(4);
      break;
    case kDTSToTimeFieldW:
      timeField = records.ResultInt32(0);
      break;
    default:
      break;
    }
  }
  Require(timeField == seconds);
  Require(day == -1 || (day >= 0 && day <= 13689324));
  Require(seconds >= -1 && seconds <= 86399);
  if (IsAscii(text.c_str(), length)) {
    const PlatformResults platform = Platform(text.c_str(), length);
    Require(date == platform.date);
    Require(hundredths == platform.hundredths);
    Require(day == platform.day);
    Require(seconds == platform.seconds);
  }

  // Without an argument every function answers 6 and writes nothing.
  harness::HostCall empty(core_test::CallCore, offset);
  empty.ProvideOutputBuffer();
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    Require(empty.Call(index) == UFStatusArgumentMissing);
    Require(empty.StrayWrite(0, harness::OutputBuffer::kUntouched).empty());
  }
  return 0;
}
