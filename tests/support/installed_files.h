// The files a host installs side by side, and a scratch folder to install
// them into, as a host's installation would lay them out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "hosted_library.h"
#include "library_loader.h"

#if defined(_WIN32)
inline constexpr const char* kLibraryFile = "dtstring.dll";
inline constexpr const char* kLocaleLibraryFile = "brennic-1-0.dll";
inline constexpr const char* kGermanModuleFile = "mirzel1031.dll";
inline constexpr const char* kModuleEnding = ".dll";
#else
inline constexpr const char* kLibraryFile = "libdtstring.so";
inline constexpr const char* kLocaleLibraryFile = "libbrennic-1-0.so";
inline constexpr const char* kGermanModuleFile = "mirzel1031.so";
inline constexpr const char* kModuleEnding = ".so";
#endif

// The file of the resource module for `locale`.
inline std::string ModuleFile(uint16_t locale) { return "mirzel" + std::to_string(locale) + kModuleEnding; }

// The folder of the built files (that of the test program).
inline std::filesystem::path BuiltFolder() { return std::filesystem::u8path(ExecutableFolder()); }

// A fresh folder under the temporary directory, removed with its contents.
class ScratchFolder {
public:
  ScratchFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("dtstring-lifecycle-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void CopyBuilt(const char* file) const { std::filesystem::copy_file(BuiltFolder() / file, path_ / file); }

private:
  std::filesystem::path path_;
};
