// What the locale library needs from a platform: the string table of the
// calling module's own file, and those of the resource modules that lie in
// the same folder. Resource modules are read as data only, never run.
// Like the rest of the locale library, written without the C++ standard
// library's containers, allocation or exceptions: it needs nothing of
// libstdc++ at run time.
#pragma once

#include <cstdint>
#include <string_view>

struct LineTable;

// The string table of `owner`'s file (its own English lines), which also
// knows the folder of that file. Null when the owner's file is unknown.
LineTable* OpenOwnerTable(void* owner);
// The table of the resource module `fileName` (a terminated bare name, as
// "%L" expanded it) in the owner's folder, in `language`; null when there
// is no such module or it cannot be read.
LineTable* OpenSiblingTable(const LineTable& owner, const char16_t* fileName, uint16_t language);
// The line with string `id`; false when the table has none.
bool FindLine(const LineTable& table, int32_t id, std::u16string_view& line);
// Accepts null.
void CloseLineTable(LineTable* table);
