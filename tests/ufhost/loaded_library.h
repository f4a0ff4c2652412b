// The built library as ufhost sees it: loaded from beside the test program,
// started, its catalog read; stopped and unloaded at the end.
#pragma once

#include <vector>

#include "evaluator.h"
#include "host_records.h"
#include "hosted_library.h"

class LoadedLibrary {
public:
  LoadedLibrary() {
    if (hosted_.Loaded()) {
      hosted_->initialize();
      catalog_ = ReadCatalog(hosted_->getFunctionDefinitions());
    }
  }

  bool Loaded() const { return hosted_.Loaded(); }
  const UserFunctionLibrary& Library() const { return *hosted_; }
  const std::vector<CatalogEntry>& Catalog() const { return catalog_; }
  Evaluator MakeEvaluator() const { return Evaluator(catalog_, hosted_->callFunction); }

private:
  HostedLibrary hosted_;
  std::vector<CatalogEntry> catalog_;
};
