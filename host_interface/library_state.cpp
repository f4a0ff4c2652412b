#include "library_state.h"

#include "exports.h"

namespace uf {

LibraryState State = {};

const char16_t* const MessageTable[kMessageCount] = {
    u"No Error.",
    State.descriptionLines[0],
    State.descriptionLines[1],
    State.descriptionLines[2],
    State.descriptionLines[3],
    State.descriptionLines[4],
    State.descriptionLines[5],
    State.descriptionLines[6],
    State.descriptionLines[7],
};

void ResetLibraryState() {
  UFTerminate();
  State = LibraryState{};
}

} // namespace uf
