/*
 * Builds the memory a host passes to a formula call, makes the call and finds out which of those
 * bytes changed. A HostCall starts with an invocation record, the Add methods link argument nodes
 * behind it, and an output buffer can be attached. Call snapshots the records and the buffer just
 * before entering the library, so WroteOnly and WroteNothing have something to compare with only
 * after it. The library is one instance shared by all calls and held by a global test environment.
 */
#include "host_invocation.h"

#include <algorithm>
#include <cstdio>

namespace host {
namespace {

constexpr unsigned char kGuardByte = 0xA5;
// Host bytes of a record: a pattern that varies from byte to byte, so a
// shifted or misplaced write shows.
unsigned char HostByte(std::size_t position) { return static_cast<unsigned char>(0xC3 ^ (position * 29)); }

constexpr std::size_t kCanaryUnits = 16;
constexpr char16_t kCanary = 0xDBFF;        // a lone high surrogate: never part of a copied text
constexpr char16_t kUnwrittenUnit = 0x7E7E; // output units the library has not written

// GoogleTest runs SetUp before the first test and TearDown after the last, so the library can be
// called only between the two.
class LibraryEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    std::string error;
    // A failed load ends SetUp here, before `initialize` is called through the library's table.
    ASSERT_TRUE(LoadUserFunctionLibrary(DefaultLibraryPath(), library_, error)) << error;
    ASSERT_EQ(library_.initialize(), 0);
  }
  void TearDown() override {
    if (library_.module != nullptr) {
      EXPECT_EQ(library_.terminate(), 0);
      UnloadUserFunctionLibrary(library_);
    }
  }
  const UserFunctionLibrary& library() const { return library_; }

private:
  UserFunctionLibrary library_;
};

// Registration happens during static initialization, before the tests start. GoogleTest owns the
// environment and deletes it, so this pointer must not be deleted.
LibraryEnvironment* const environment =
    static_cast<LibraryEnvironment*>(::testing::AddGlobalTestEnvironment(new LibraryEnvironment));

} // namespace

const UserFunctionLibrary& Library() { return environment->library(); }

// The offset is reduced modulo 8 because nodes ask for larger ones. The size allows for two guards
// and up to 7 offset bytes, rounded up to whole words: length 48 gives 94 / 8 = 11 words or 88
// bytes, of which offset 5 uses 85. Storage made of uint64_t starts on an 8-byte boundary, and the
// 16-byte guard keeps that, so the record's alignment is exactly the offset.
GuardedRecord::GuardedRecord(std::size_t length, std::size_t offset)
    : length_(length), offset_(offset % 8),
      storage_(new uint64_t[(kGuardLength + 7 + length + kGuardLength + 7) / 8]) {
  // The front guard also covers the offset bytes, so it is 16 to 23 bytes long.
  std::fill(bytes(), bytes() + kGuardLength + offset_, kGuardByte);
  for (std::size_t i = 0; i < length_; ++i) {
    // The pattern starts anew in each record with 0xC3, 0xDE, 0xF9.
    data()[i] = HostByte(i);
  }
  std::fill(data() + length_, data() + length_ + kGuardLength, kGuardByte);
}

bool GuardedRecord::GuardsIntact() const {
  const auto isGuard = [](unsigned char byte) { return byte == kGuardByte; };
  return std::all_of(bytes(), data(), isGuard) &&
         std::all_of(data() + length_, data() + length_ + kGuardLength, isGuard);
}

HostCall::HostCall(std::size_t offset) : offset_(offset) {
  records_.emplace_back(kInvocationLength, offset);
  // Without this the pattern bytes would be taken for an argument address. A call with no Add
  // method used thus has an empty chain.
  StoreAt<const void*>(invocation(), kInvocationFirstArgument, nullptr);
}

unsigned char* HostCall::AppendNode() {
  // The size is read before the record is added, so nodes lie 3, 6, 9 bytes further on: for offset
  // 5 they land at 0, 3 and 6 modulo 8.
  records_.emplace_back(kArgumentLength, offset_ + 3 * records_.size());
  unsigned char* node = records_.back().data();
  StoreAt<const void*>(node, kArgumentNext, nullptr);
  // Growing the vector moves the GuardedRecord objects but not their heap storage, so node
  // addresses already linked stay valid.
  unsigned char* previous = records_[records_.size() - 2].data();
  // With two records the previous one is the invocation, whose link is at byte 30. Later links sit
  // at byte 2 of a node.
  StoreAt<const void*>(previous, records_.size() == 2 ? kInvocationFirstArgument : kArgumentNext, node);
  return node;
}

void HostCall::AddText(std::u16string_view text) {
  texts_.emplace_back(new char16_t[text.size() + 1]);
  std::copy(text.begin(), text.end(), texts_.back().get());
  texts_.back()[text.size()] = 0;
  // The copy is what Compare later holds the heap block against.
  textCopies_.emplace_back(text);
  StoreAt<const char16_t*>(AppendNode(), kArgumentValue, texts_.back().get());
}

void HostCall::AddNullText() { StoreAt<const char16_t*>(AppendNode(), kArgumentValue, nullptr); }

void HostCall::AddDateTime(int32_t dayNumber, int32_t secondsOfDay) {
  unsigned char* node = AppendNode();
  StoreAt(node, kArgumentValue, dayNumber);
  // The day number fills bytes 16-19 of the node and the seconds bytes 20-23.
  StoreAt(node, kArgumentValue + 4, secondsOfDay);
}

void HostCall::ProvideOutputBuffer() {
  // The buffer becomes 16 + 511 + 16 = 543 units, and the library is given the address of unit 16.
  // Resizing the vector afterwards could leave that address dangling.
  output_.assign(kCanaryUnits, kCanary);
  output_.insert(output_.end(), kOutputCapacity, kUnwrittenUnit);
  output_.insert(output_.end(), kCanaryUnits, kCanary);
  StoreAt<char16_t*>(invocation(), kInvocationResultArea, output_.data() + kCanaryUnits);
}

// `output_` stays empty, so OutputText gives an empty text and Compare skips the buffer checks.
void HostCall::ProvideNullOutputBuffer() { StoreAt<char16_t*>(invocation(), kInvocationResultArea, nullptr); }

void HostCall::Snapshot() {
  before_.clear();
  for (const GuardedRecord& record : records_) {
    before_.push_back(record.Contents());
  }
  outputBefore_ = output_;
}

int32_t HostCall::Call(uint32_t index) {
  Snapshot();
  return Library().callFunction(index, invocation());
}

int32_t HostCall::ResultInt32(std::size_t within) const {
  return LoadAt<int32_t>(invocation(), kInvocationResultArea + within);
}

double HostCall::ResultNumber() const { return LoadAt<double>(invocation(), kInvocationResultArea); }

std::vector<unsigned char> HostCall::ResultArea() const {
  return {invocation() + kInvocationResultArea, invocation() + kInvocationResultArea + kResultAreaLength};
}

std::u16string HostCall::OutputText() const {
  bool terminated = false;
  return output_.empty() ? std::u16string()
                         : ReadText(output_.data() + kCanaryUnits, kOutputCapacity, terminated);
}

::testing::AssertionResult HostCall::WroteOnly(std::size_t written) const { return Compare(written, true); }

::testing::AssertionResult HostCall::WroteNothing() const { return Compare(0, false); }

::testing::AssertionResult HostCall::Compare(std::size_t written, bool outputMayChange) const {
  for (std::size_t r = 0; r < records_.size(); ++r) {
    const char* name = r == 0 ? "invocation" : "argument node";
    if (!records_[r].GuardsIntact()) {
      return ::testing::AssertionFailure() << "guard bytes around the " << name << " " << r << " changed";
    }
    const std::vector<unsigned char> after = records_[r].Contents();
    for (std::size_t i = 0; i < after.size(); ++i) {
      // For `written` = 4 only bytes 2 to 5 of the invocation may differ. For 0 the range is
      // empty, and argument nodes may never change.
      const bool mayChange = r == 0 && i >= kInvocationResultArea && i < kInvocationResultArea + written;
      if (!mayChange && after[i] != before_[r][i]) {
        return ::testing::AssertionFailure() << name << " " << r << " byte " << i << " changed";
      }
    }
  }
  for (std::size_t t = 0; t < texts_.size(); ++t) {
    // The length plus one takes in the terminator, so overwriting that is noticed too.
    if (std::u16string_view(texts_[t].get(), textCopies_[t].size() + 1) !=
        std::u16string_view(textCopies_[t].c_str(), textCopies_[t].size() + 1)) {
      return ::testing::AssertionFailure() << "argument text " << t << " changed";
    }
  }
  if (output_.empty()) {
    return ::testing::AssertionSuccess();
  }
  const auto isCanary = [](char16_t unit) { return unit == kCanary; };
  if (!std::all_of(output_.begin(), output_.begin() + kCanaryUnits, isCanary) ||
      !std::all_of(output_.end() - kCanaryUnits, output_.end(), isCanary)) {
    return ::testing::AssertionFailure() << "a write outside the 511-unit output buffer";
  }
  if (!outputMayChange) {
    return output_ == outputBefore_ ? ::testing::AssertionSuccess()
                                    : ::testing::AssertionFailure() << "the output buffer changed";
  }
  const auto text = output_.begin() + kCanaryUnits;
  // The buffer is filled without a zero unit, so a terminator found here was written during the
  // call. Units behind it are not compared.
  if (std::find(text, text + kOutputCapacity, char16_t{0}) == text + kOutputCapacity) {
    return ::testing::AssertionFailure() << "no terminator within the 511-unit output buffer";
  }
  return ::testing::AssertionSuccess();
}

std::u16string ReadText(const char16_t* text, std::size_t limit, bool& terminated) {
  const char16_t* end = std::find(text, text + limit, char16_t{0});
  // Reaching the limit means no terminator was seen, and the text is then all `limit` units.
  terminated = end != text + limit;
  return {text, end};
}

std::string Printable(std::u16string_view text) {
  std::string printable;
  for (const char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F) {
      printable += static_cast<char>(unit);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
      printable += escape;
    }
  }
  return printable;
}

} // namespace host
