// Argument lists and indexes as a host may hand them over within its
// contract: no node, one node or long lists (up to 65535 nodes), records at
// every alignment, every argument position and every index. The first node
// is what every function reads; the others must be left alone, and so must
// every host byte but the result.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalog_functions.h"
#include "core_call.h"
#include "fuzz_input.h"
#include "host_interface/exports.h"
#include "host_interface/library_state.h"
#include "host_interface/registry.h"

namespace {

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

using catalog::TakesText;
using core_test::NodeOf;

// The node a position names: position 1 the first node even when there is
// none; otherwise the count (position - 1 in 16 bits) of links to follow.
const UFArgument* ExpectedArgument(const harness::HostCall& records, uint16_t position) {
  const auto links = static_cast<uint16_t>(position - 1);
  if (records.NodeCount() == 0) {
    return nullptr;
  }
  return links < records.NodeCount() ? NodeOf(records, links) : nullptr;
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
  const std::u16string text(units.begin(), std::find(units.begin(), units.end(), u'\0'));

  harness::HostCall records(core_test::CallCore, offset, harness::TextPlacement::Exact, nodes);
  // The first node holds what the function takes, a text or a DateTime,
  // the second the other kind, and the nodes behind them repeat the two
  // values in turn.
  const uint32_t function = index % uf::kFunctionCount;
  for (std::size_t i = 0; i < nodes; ++i) {
    const bool firstKind = i % 2 == 0;
    if (i >= 2) {
      records.AddValue(host_layout::LoadAt<uint64_t>(records.Node(i % 2), host_layout::kArgumentValue));
    } else if (firstKind == TakesText(function)) {
      records.AddText(text);
    } else {
      records.AddDateTime(day, seconds);
    }
  }
  records.ProvideOutputBuffer();

  Require(uf::GetArgument(core_test::InvocationOf(records), position) == ExpectedArgument(records, position));

  const int32_t status = records.Call(function);
  if (nodes == 0) {
    Require(status == UFStatusArgumentMissing);
    Require(records.StrayWrite(0, harness::OutputBuffer::kUntouched).empty());
  } else {
    Require(status == UFStatusOk);
    Require(records.StrayWriteOf(function).empty());
    if (function == catalog::kDateTimeToDate) {
      Require(records.ResultInt32(0) == day);
    } else if (function == catalog::kDateTimeToTime) {
      Require(records.ResultInt32(0) == seconds);
    } else if (function == catalog::kDateTimeToSeconds && seconds >= 0 && seconds < 86400) {
      Require(records.ResultNumber() == seconds * 100.0);
    }
  }

  // An index past the table calls no routine and writes nothing.
  if (index >= uf::kFunctionCount) {
    Require(records.Call(index) == UFStatusArgumentMissing);
    Require(records.StrayWrite(0, harness::OutputBuffer::kUntouched).empty());
  }
  Require(UF12CallMemCalcFunction(index, records.Invocation()) == UFStatusNoMemCalc);

  unsigned char errorInfo[4] = {0xEE, 0xEE, 0, 0};
  uf::Store(errorInfo, uf::kErrorInfoMessageIndex, messageIndex);
  const char16_t* message = UF12ErrorRecovery(errorInfo);
  Require(message != nullptr);
  if (messageIndex < uf::kMessageCount) {
    Require(message == uf::MessageTable[messageIndex]);
  } else {
    Require(message[0] == 0);
  }
  return 0;
}
