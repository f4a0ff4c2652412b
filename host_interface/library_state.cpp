/*
 * Holds the process-wide state and a constant message table that points into its description
 * buffers.
 */
#include "library_state.h"

#include <utility>

#include "exports.h"

namespace uf {

LibraryState State = {};

namespace {

template <std::size_t... kLine>
constexpr std::array<const char16_t*, kMessageCount> Messages(std::index_sequence<kLine...>) {
  return {u"No Error.", State.descriptionLines[kLine]...};
}

} // namespace

const std::array<const char16_t*, kMessageCount> MessageTable =
    Messages(std::make_index_sequence<kFunctionCount>());

void ResetLibraryState() {
  // Must come before the assignment, which would otherwise clear the resource handle and catalog
  // pointer still to be released.
  UFTerminate();
  State = LibraryState{};
}

} // namespace uf
