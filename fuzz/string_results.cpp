// The five string functions on one text; DTSTRING_RESULTS_OF names the
// function for the build of the core this is compiled against.
#include "string_results.h"

#include "datetime/date_time_text.h"

namespace {
// A host's output buffer for a String result: 510 units and a terminator.
constexpr std::size_t kOutputUnits = 511;
} // namespace

StringResults DTSTRING_RESULTS_OF(const char16_t* text) {
  char16_t out[kOutputUnits];
  dts::TextToTimeString(out, text, kOutputUnits);
  const dts::DayAndSeconds dateTime = dts::TextToDateTime(text);
  return {dts::TextToDate(text), std::u16string(out),   dts::TextToHundredths(text),
          dateTime.dayNumber,    dateTime.secondsOfDay, dts::TextToTimeField(text)};
}
