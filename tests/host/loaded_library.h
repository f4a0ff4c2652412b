// The built library as ufhost sees it: loaded from beside the test program,
// started, its catalog read; stopped and unloaded at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluator.h"
#include "host_records.h"
#include "library_loader.h"

class LoadedLibrary {
public:
  LoadedLibrary() {
    std::string error;
    loaded_ = LoadUserFunctionLibrary(DefaultLibraryPath(), library_, error);
    if (!loaded_) {
      ADD_FAILURE() << error;
      return;
    }
    library_.initialize();
    catalog_ = ReadCatalog(library_.getFunctionDefinitions());
  }
  ~LoadedLibrary() {
    if (loaded_) {
      library_.terminate();
      UnloadUserFunctionLibrary(library_);
    }
  }
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool Loaded() const { return loaded_; }
  const UserFunctionLibrary& Library() const { return library_; }
  const std::vector<CatalogEntry>& Catalog() const { return catalog_; }
  Evaluator MakeEvaluator() const { return Evaluator(catalog_, library_.callFunction); }

private:
  bool loaded_ = false;
  UserFunctionLibrary library_;
  std::vector<CatalogEntry> catalog_;
};
