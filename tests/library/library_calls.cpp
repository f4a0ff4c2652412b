/*
 * Keeps one library loaded and initialized for the whole test run through a global test
 * environment, and gives call_path its records with calls bound to that library.
 */
#include "library_calls.h"

#include <memory>

#include "call_path.h"

namespace host {
namespace {

class LibraryEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    library_ = std::make_unique<HostedLibrary>();
    ASSERT_TRUE(library_->Loaded());
    ASSERT_EQ((*library_)->initialize(), 0);
  }
  void TearDown() override {
    if (library_->Loaded()) {
      EXPECT_EQ((*library_)->terminate(), 0);
    }
    // The library object must outlive the call to `terminate` above, so it is destroyed last.
    library_.reset();
  }
  const UserFunctionLibrary& library() const { return **library_; }

private:
  std::unique_ptr<HostedLibrary> library_;
};

LibraryEnvironment* const environment =
    static_cast<LibraryEnvironment*>(::testing::AddGlobalTestEnvironment(new LibraryEnvironment));

} // namespace

const UserFunctionLibrary& Library() { return environment->library(); }

} // namespace host

namespace call_path {

harness::HostCall Records(std::size_t offset) { return host::LibraryCall(offset); }

} // namespace call_path
