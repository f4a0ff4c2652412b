// The package metadata note of an ELF file: owner "FDO", type 0xcafe1a7e,
// and as its description a JSON object of string members such as "name",
// "version" and "commit", ended by a terminator.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

constexpr char kPackageNoteOwner[] = "FDO";
constexpr uint32_t kPackageNoteType = 0xcafe1a7e;

// The members of the note's object by name, their escapes decoded (\u
// escapes to UTF-8, an unpaired surrogate as U+FFFD). Nullopt when the description, up to its first
// terminator, is not one JSON object whose members are all strings: a note that cannot be read whole tells
// nothing.
std::optional<std::map<std::string, std::string>> ReadPackageNote(std::string_view description);
