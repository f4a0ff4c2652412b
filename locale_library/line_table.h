// What the locale library needs from a platform: the string table of the
// calling module's own file, and those of the resource modules that lie in
// the same folder. Resource modules are read as data only, never run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct LineTable;

// The string table of `owner`'s file (its own English lines), which also
// knows the folder of that file. Null when the owner's file is unknown.
LineTable* OpenOwnerTable(void* owner);
// The table of the resource module `fileName` (a bare name, as "%L"
// expanded it) in the owner's folder, in `language`; null when there is no
// such module or it cannot be read.
LineTable* OpenSiblingTable(const LineTable& owner, const std::u16string& fileName, uint16_t language);
// The line with string `id`; false when the table has none.
bool FindLine(const LineTable& table, int32_t id, std::u16string_view& line);
// Accepts null.
void CloseLineTable(LineTable* table);
