// The build ID that --about reports for a loaded object, against the one
// readelf finds in its file, for objects whose notes come in any order:
// the system C library's first note is another kind.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "library_loader.h"
#include "platform_module.h"

namespace {

constexpr const char* kBuildIdLabel = "Build ID: ";

// What `readelf -n` prints for a file.
std::string ReadElfNotes(const std::string& path) {
  const std::string command = "readelf -nW '" + path + "' 2>/dev/null";
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string notes;
  char buffer[4096];
  for (std::size_t read = 0; pipe && (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
    notes.append(buffer, read);
  }
  return notes;
}

std::string Fact(const FactLines& facts, const std::string& label) {
  for (const auto& [name, text] : facts) {
    if (name == label) {
      return text;
    }
  }
  return "(no " + label + " line)";
}

void ExpectBuildIdOf(const char* fileName, bool firstNoteIsOther) {
  void* module = dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(module, nullptr) << fileName << " is not loaded";
  const std::string path = ModulePath(module);
  const std::string notes = ReadElfNotes(path);
  const std::size_t label = notes.find(kBuildIdLabel);
  ASSERT_NE(label, std::string::npos) << path << ":\n" << notes;
  const std::size_t start = label + std::strlen(kBuildIdLabel);
  const std::string buildId = notes.substr(start, notes.find_first_not_of("0123456789abcdef", start) - start);
  ASSERT_FALSE(buildId.empty()) << path << ":\n" << notes;
  if (firstNoteIsOther) {
    ASSERT_NE(notes.find("NT_GNU_"), notes.find("NT_GNU_BUILD_ID"))
        << "the first note of " << path << " is the build ID:\n"
        << notes;
  }
  EXPECT_EQ(Fact(BuildFacts(module), "build ID"), buildId) << path;
  dlclose(module);
}

TEST(BuildFacts, BuildIdIsFoundAfterNotesOfOtherKinds) { ExpectBuildIdOf("libc.so.6", true); }

TEST(BuildFacts, BuildIdOfTheLibrary) {
  const std::string path = DefaultLibraryPath();
  void* library = dlopen(path.c_str(), RTLD_NOW);
  ASSERT_NE(library, nullptr) << dlerror();
  ExpectBuildIdOf(path.c_str(), false);
  dlclose(library);
}

} // namespace
