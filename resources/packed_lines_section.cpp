// One language's lines as the string section of the object it is built
// into: the library's own English table, or a resource module's table.
// DTSTRING_LINES names the language's line file.
#include "resources/packed_lines.h"

namespace {

constexpr packed_lines::Line kLines[] = {
#define DTSTRING_LINE(id, text) {id, u"" text},
#include DTSTRING_LINES
#undef DTSTRING_LINE
};
static_assert(packed_lines::FitsTheFormat(kLines), "string ids are 1 to 65535, lines at most 65535 units");

// Nothing in the program refers to the table: the locale library reads it
// out of the file, so it has to be kept.
[[gnu::used, gnu::section(DTSTRING_STRINGS_SECTION)]] constexpr auto kTable =
    packed_lines::Pack<packed_lines::PackedUnits(kLines)>(kLines);

} // namespace
