// The string functions on one text; DTSTRING_RESULTS_OF names the
// function for the build of the core this is compiled against.
#include "string_results.h"

#include "datetime/date_time_text.h"
#include "include/dtstring.h"

StringResults DTSTRING_RESULTS_OF(const char16_t* text) {
  // A host's output buffer for a String result.
  char16_t out[UF_STRING_RESULT_UNITS];
  dts::TextToTimeString(out, text, UF_STRING_RESULT_UNITS);
  const dts::DayAndSeconds dateTime = dts::TextToDateTime(text);
  return {dts::TextToDate(text), std::u16string(out),   dts::TextToHundredths(text),
          dateTime.dayNumber,    dateTime.secondsOfDay, dts::TextToTimeField(text)};
}
