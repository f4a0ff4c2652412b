/*
 * Walks the host's linked argument nodes for GetArgument positions other than 1.
 */
#include "uf_records.h"

namespace uf {

const UFArgument* FollowArguments(const UFArgument* node, uint16_t remaining) {
  while (remaining != 0) {
    // Tested before each load, which would otherwise read through null.
    if (node == nullptr) {
      return nullptr;
    }
    node = uf::Load<const UFArgument*>(node, uf::kArgumentNext);
    --remaining;
  }
  return node;
}

} // namespace uf
