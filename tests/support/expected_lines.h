// The description lines a host must see, string ids 1 to 8 in catalog
// order: the library's own English lines and the German resource module's.
#pragma once

#include <array>
#include <string>

using DescriptionLines = std::array<std::u16string, 8>;

inline const DescriptionLines kEnglishLines = {
    u"\tDTSToDateW (DateTimeString)",      u"\tDTSToTimeStringW (DateTimeString)",
    u"\tDTSToSecondsW (DateTimeString)",   u"\tDTSToDateTimeW (DateTimeString)",
    u"\tDTSToTimeFieldW (DateTimeString)", u"\tDateTimeToDate (dateTime)",
    u"\tDateTimeToTime (dateTime)",        u"\tDateTimeToSeconds (dateTime)",
};

// Spelled with escapes, so the umlauts do not depend on how this file is read.
inline const DescriptionLines kGermanLines = {
    u"\tDTSToDateW (DatumZeitZeichenfolge)",        u"\tDTSToTimeStringW (DatumZeitZeichenfolge)",
    u"\tDTSToSecondsW (DatumZeitZeichenfolge)",     u"\tDTSToDateTimeW (DatumZeitZeichenfolge)",
    u"\tDTSToTimeFieldW (DatumZeitZeichenfolge)",   u"\tDateTimeToDate (datumZeitGr\u00f6\u00dfe)",
    u"\tDateTimeToTime (datumZeitGr\u00f6\u00dfe)", u"\tDateTimeToSeconds (datumZeitGr\u00f6\u00dfe)",
};
