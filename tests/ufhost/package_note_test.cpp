// The reading of an ELF file's package metadata note: the JSON objects of
// strings that the note holds, and any other description, which gives
// nothing rather than a part of it.
#include <gtest/gtest.h>

#include <string>

#include "package_note.h"

namespace {

using Members = std::map<std::string, std::string>;

TEST(PackageNote, ReadsEveryStringMember) {
  struct Case {
    std::string description;
    Members members;
  };
  // The length 15 in the last case is 9 bytes of object, the NUL and 5 bytes more; without it the
  // string would end at the NUL.
  const Case cases[] = {
      {std::string(R"({"name":"dtstring","version":"1.2.0","commit":"7886f51"})") + '\0',
       {{"name", "dtstring"}, {"version", "1.2.0"}, {"commit", "7886f51"}}},
      {" {\n\t\"type\" : \"deb\" ,\r\n \"version\":\"2\" } ", {{"type", "deb"}, {"version", "2"}}},
      {"{}", {}},
      {R"({"a":"q\"b\\s\/n\nt\tr\rf\fb\b"})", {{"a", "q\"b\\s/n\nt\tr\rf\fb\b"}}},
      {R"({"a":"\u00e9\u20AC\ud83d\ude00 é"})", {{"a", "é€😀 é"}}},
      {R"({"a":"\ud83d x\ude00"})", {{"a", "\xEF\xBF\xBD x\xEF\xBF\xBD"}}},
      {R"({"a":"1","a":"2"})", {{"a", "2"}}},
      {std::string("{\"a\":\"b\"}\0{\"c\":", 15), {{"a", "b"}}},
  };
  for (const Case& note : cases) {
    const auto members = ReadPackageNote(note.description);
    // Ends the test before an empty result is dereferenced below.
    ASSERT_TRUE(members) << note.description;
    EXPECT_EQ(*members, note.members) << note.description;
  }
}

TEST(PackageNote, GivesNothingForAnyOtherDescription) {
  const std::string cases[] = {
      "",
      std::string(1, '\0'),
      "1.2.0 7886f51",
      R"({"version":1})",
      R"({"version":"1","nested":{"a":"b"}})",
      R"({"version":"1",})",
      R"({"version":"1"} x)",
      R"({"version":"1")",
      R"({"version":"1)",
      R"({"version" "1"})",
      R"({version:"1"})",
      R"({"a":"\x"})",
      R"({"a":"\u12"})",
      R"({"a":"\u12g4"})",
      R"({"a":"\)",
      "{\"a\":\"line\nbreak\"}",
      R"(["a","b"])",
  };
  for (const std::string& description : cases) {
    // An empty map would fail here: {} gives a result without members, while these give no result,
    // even where a valid member came first.
    EXPECT_FALSE(ReadPackageNote(description)) << description;
  }
}

} // namespace
