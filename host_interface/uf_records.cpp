#include "uf_records.h"

const UFArgument* GetArgument(const UFInvocation* invocation, uint16_t position) {
  const auto* node = uf::Load<const UFArgument*>(invocation, uf::kInvocationFirstArgument);
  uint16_t remaining = static_cast<uint16_t>(position - 1);
  while (remaining != 0) {
    if (node == nullptr) {
      return nullptr;
    }
    node = uf::Load<const UFArgument*>(node, uf::kArgumentNext);
    --remaining;
  }
  return node;
}
