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

// The string ids of the function table's rows, in catalog order: every
// language's line file holds one line for each.
constexpr char16_t kStringIds[] = {
#define DTSTRING_FUNCTION(index, name, kind, argument, computation, stringId, word) stringId,
#include "host_interface/function_table.inc"
#undef DTSTRING_FUNCTION
};
static_assert(packed_lines::KeyedBy(kLines, kStringIds),
              "a line file has one line for each function's string id");

// Nothing in the program refers to the table: the locale library reads it
// out of the file, so it has to be kept.
[[gnu::used, gnu::section(DTSTRING_STRINGS_SECTION)]] constexpr auto kTable =
    packed_lines::Pack<packed_lines::PackedUnits(kLines)>(kLines);

} // namespace
