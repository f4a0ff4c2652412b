// Argument lists and indexes as a host may hand them over within its
// contract: no node, one node or long lists (up to 65535 nodes), records at
// every alignment, every argument position and every index. The first node
// is what every function reads; the others must be left alone, and so must
// every host byte but the result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_records.h"
#include "host_interface/exports.h"
#include "host_interface/registry.h"

namespace {

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// The bytes each function writes into the result area.
constexpr std::size_t kResultBytes[kFunctionCount] = {4, 0, 8, 8, 4, 4, 4, 8};

// The node a position names: position 1 the first node even when there is
// none; otherwise the count (position - 1 in 16 bits) of links to follow.
const UFArgument* ExpectedArgument(fuzz::Records& records, uint16_t position) {
  const auto links = static_cast<uint16_t>(position - 1);
  if (records.NodeCount() == 0) {
    return nullptr;
  }
  return links < records.NodeCount() ? reinterpret_cast<const UFArgument*>(records.Node(links)) : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const uint8_t shape = input.Byte();
  // Mostly short lists; now and then a long one.
  const std::size_t nodes = (shape & 0x80) != 0 ? input.Word() : shape & 0x07;
  const uint8_t offset = input.Byte();
  const uint16_t position = input.Word();
  const uint32_t index = input.Long();
  const uint16_t messageIndex = input.Word();
  const int32_t day = static_cast<int32_t>(input.Long());
  const int32_t seconds = static_cast<int32_t>(input.Long());
  const std::vector<char16_t> units = input.Units();
  std::size_t length = 0;
  const auto text = fuzz::ExactText(units.data(), units.size(), &length);

  fuzz::Records records(nodes, offset);
  // A String function's node holds a text, a DateTime function's a day and
  // a time; the nodes behind the first alternate between the two.
  const uint32_t function = index % kFunctionCount;
  const uint64_t textValue = reinterpret_cast<uintptr_t>(text.get());
  const uint64_t dateTimeValue =
      static_cast<uint32_t>(day) | static_cast<uint64_t>(static_cast<uint32_t>(seconds)) << 32;
  records.Link(nodes, function < 5 ? std::vector<uint64_t>{textValue, dateTimeValue}
                                   : std::vector<uint64_t>{dateTimeValue, textValue});
  records.PlaceOutputBuffer();

  Require(GetArgument(records.Invocation(), position) == ExpectedArgument(records, position));

  records.Remember();
  const UFStatus status = UF12CallFunction(function, records.Invocation());
  if (nodes == 0) {
    Require(status == UFStatusArgumentMissing);
    Require(records.Unchanged(0, false));
  } else {
    Require(status == UFStatusOk);
    Require(records.Unchanged(kResultBytes[function], function == 1));
    if (function == 5) {
      Require(records.ResultInt32(0) == day);
    } else if (function == 6) {
      Require(records.ResultInt32(0) == seconds);
    } else if (function == 7 && seconds >= 0 && seconds < 86400) {
      Require(records.ResultNumber() == seconds * 100.0);
    }
  }

  // An index past the table calls no routine and writes nothing.
  if (index >= kFunctionCount) {
    records.Remember();
    Require(UF12CallFunction(index, records.Invocation()) == UFStatusArgumentMissing);
    Require(records.Unchanged(0, false));
  }
  Require(UF12CallMemCalcFunction(index, records.Invocation()) == UFStatusNoMemCalc);

  unsigned char errorInfo[4] = {0xEE, 0xEE, 0, 0};
  uf::Store(errorInfo, uf::kErrorInfoMessageIndex, messageIndex);
  const char16_t* message = UF12ErrorRecovery(errorInfo);
  Require(message != nullptr);
  if (messageIndex < kMessageCount) {
    Require(message == MessageTable[messageIndex]);
  } else {
    Require(message[0] == 0);
  }
  return 0;
}
