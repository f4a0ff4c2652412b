// A user function library loaded from a path as a host loads it: a failed
// load fails the test; shut down and unloaded at the end. Its imports are
// looked for beside it first, so a library copied into a folder together
// with its locale library uses that one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library_loader.h"

class HostedLibrary {
public:
  explicit HostedLibrary(const std::filesystem::path& path) {
    std::string error;
    loaded_ = LoadUserFunctionLibrary(path.u8string(), LoadCall::AlteredSearchPath, library_, error);
    if (!loaded_) {
      ADD_FAILURE() << error;
    }
  }
  // The library built beside the test program.
  HostedLibrary() : HostedLibrary(std::filesystem::u8path(DefaultLibraryPath())) {}
  ~HostedLibrary() {
    if (loaded_) {
      library_.terminate();
      UnloadUserFunctionLibrary(library_);
    }
  }
  HostedLibrary(const HostedLibrary&) = delete;
  HostedLibrary& operator=(const HostedLibrary&) = delete;

  bool Loaded() const { return loaded_; }
  const UserFunctionLibrary& operator*() const { return library_; }
  const UserFunctionLibrary* operator->() const { return &library_; }

private:
  bool loaded_ = false;
  UserFunctionLibrary library_;
};
