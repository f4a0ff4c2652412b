// Random sequences of the ten entry points, each step checked against a
// small model of the lifecycle state: whether a resource module is open,
// whether a catalog exists, the description-line buffers, the catalog's
// copies of them and the product locale. A failing sequence is reported
// with its seed and step and replays exactly.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "library_reset.h"
#include "state_probe.h"

namespace {

using namespace uf;

void* const kOwner = reinterpret_cast<void*>(0x7000);
void* const kResource = reinterpret_cast<void*>(0x5000);
// 1031 is 0x0407, so 1031 and 0x10407 differ as stored values yet share the low 16 bits that a
// load uses; -1 loads as 0xFFFF.
constexpr int32_t kLocales[] = {0, 1031, 1033, 0x10407, -1};
constexpr const char16_t* kPrefixes[] = {u"one ", u"two "};
constexpr uint16_t kVersion = 0x0C00;

using Lines = std::array<std::u16string, kFunctionCount>;

// The defaults are the state after a reset. `copies` counts only while `catalog` is true;
// `buffers` and `locale` outlive a shut-down.
struct Model {
  bool moduleOpen = false;
  bool catalog = false;
  int32_t locale = 0;
  Lines buffers{};
  Lines copies{};
};

// `Count` must stay last: it is the modulus of the random choice, and a new step also needs its
// case in the switch.
enum class Step {
  Initialize,
  Terminate,
  GetVersion,
  StartJob,
  EndJob,
  SetProductLocale,
  GetFunctionDefinitions,
  CallFunction,
  CallMemCalcFunction,
  ErrorRecovery,
  Count
};

// What the model says a step does to the locale library and the state.
class Expectation {
public:
  // Lives for one step: `calls` starts empty, while changes to the model go through the reference
  // and carry over to the next step.
  explicit Expectation(Model& model) : model_(model) {}

  void Load() {
    if (!model_.moduleOpen) {
      return;
    }
    const uint32_t locale = static_cast<uint32_t>(model_.locale) & 0xFFFF;
    // Ids start at 1 and buffers at 0, so id 1 fills `buffers[0]`. The text comes from the
    // double's current prefix, which must therefore be set before the step is modelled.
    for (int32_t id = 1; id <= static_cast<int32_t>(kFunctionCount); ++id) {
      calls.push_back({LocaleLibraryCall::Load,
                       kResource,
                       locale,
                       id,
                       uf::State.descriptionLines[id - 1],
                       150,
                       {},
                       0,
                       0});
      model_.buffers[static_cast<std::size_t>(id) - 1] = DoubleLine(locale, id);
    }
  }
  // An existing catalog keeps its copies: started with "one " and started again with "two ", the
  // buffers hold the "two " lines and the copies still the "one " lines.
  void Build() {
    if (!model_.catalog) {
      model_.catalog = true;
      model_.copies = model_.buffers;
    }
  }
  void Initialize() {
    if (!model_.moduleOpen) {
      calls.push_back({LocaleLibraryCall::Open, kOwner, 0, 0, nullptr, 0, u"mirzel%L.dll", 0, 1});
      // A failed open is still a recorded call and leaves the module closed, so the next start
      // expects another one.
      model_.moduleOpen = LocaleLibraryDouble().openResult != nullptr;
    }
    // The load comes first because a new catalog copies the buffers; the other way round, it would
    // hold the lines from before this start.
    Load();
    Build();
  }
  void Terminate() {
    if (model_.moduleOpen) {
      calls.push_back({LocaleLibraryCall::Close, kResource, 0, 0, nullptr, 0, {}, 0, 0});
      model_.moduleOpen = false;
    }
    // Dropped even with no module open, since a catalog can be built without starting the library.
    model_.catalog = false;
  }
  void SetProductLocale(int32_t locale) {
    // All 32 bits are compared: going from 1031 to 0x10407 loads again, though both load locale
    // 0x0407.
    if (locale == model_.locale) {
      return;
    }
    model_.locale = locale;
    Load();
    if (model_.catalog) {
      model_.copies = model_.buffers;
    }
  }

  std::vector<LocaleLibraryCall> calls;

private:
  Model& model_;
};

void ExpectSameCall(const LocaleLibraryCall& actual, const LocaleLibraryCall& expected) {
  EXPECT_EQ(actual.kind, expected.kind);
  EXPECT_EQ(actual.handle, expected.handle);
  EXPECT_EQ(actual.locale, expected.locale);
  EXPECT_EQ(actual.id, expected.id);
  EXPECT_EQ(actual.buffer, expected.buffer);
  EXPECT_EQ(actual.capacity, expected.capacity);
  EXPECT_EQ(actual.pattern, expected.pattern);
  EXPECT_EQ(actual.reserved, expected.reserved);
  EXPECT_EQ(actual.flags, expected.flags);
}

// The library's state against the model; every catalog text is read in full.
void ExpectState(const Model& model) {
  EXPECT_EQ(uf::State.resourceHandle != nullptr, model.moduleOpen);
  EXPECT_EQ(uf::State.productLocale, model.locale);
  // Fatal, because the entries are read through this pointer below. It ends this function alone;
  // the test notices through HasFailure.
  ASSERT_EQ(uf::State.catalogEntries != nullptr, model.catalog);
  EXPECT_EQ(TextOrNull(MessagePointer(0)), u"No Error.");
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    // Checked with or without a catalog, so a shut-down that cleared the buffers would fail here.
    EXPECT_EQ(TextOrNull(MessagePointer(static_cast<uint16_t>(i + 1))), model.buffers[i])
        << "message " << i + 1;
    if (model.catalog) {
      const unsigned char* entry = uf::State.catalogEntries + i * uf::kEntrySize;
      EXPECT_EQ(TextOrNull(uf::Load<const char16_t*>(entry, uf::kEntryPrototypeText)),
                uf::FunctionTable[i].prototype);
      EXPECT_EQ(TextOrNull(uf::Load<const char16_t*>(entry, uf::kEntryTemplateText)),
                uf::FunctionTable[i].templateText);
      EXPECT_EQ(CatalogDescription(i), model.copies[i]) << "catalog entry " << i;
    }
  }
}

class LifecycleModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLibraryAndLocaleDouble();
    uf::State.moduleHandle = kOwner;
  }
  void TearDown() override { ResetLibraryAndLocaleDouble(); }
};

TEST_F(LifecycleModelTest, RandomSequencesFollowTheModel) {
  constexpr unsigned kSequences = 300;
  constexpr int kSteps = 40;
  for (unsigned seed = 1; seed <= kSequences; ++seed) {
    ResetLibraryAndLocaleDouble();
    uf::State.moduleHandle = kOwner;
    // The standard fixes this generator's output, and the draws use plain remainders rather than
    // library distributions, so a seed gives the same sequence everywhere.
    std::mt19937 random(seed);
    Model model;
    for (int step = 0; step < kSteps; ++step) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << ", step " << step);
      // Now and then the module cannot be opened, or the lines change.
      LocaleLibraryDouble().openResult = random() % 8 == 0 ? nullptr : kResource;
      LocaleLibraryDouble().prefix = kPrefixes[random() % 2];
      // The double's log grows through the sequence; the calls of this step start at this
      // position.
      const std::size_t before = LocaleLibraryDouble().calls.size();
      Expectation expect(model);
      const auto kind = static_cast<Step>(random() % static_cast<unsigned>(Step::Count));
      switch (kind) {
      case Step::Initialize:
        expect.Initialize();
        EXPECT_EQ(UFInitialize(), 0);
        break;
      case Step::Terminate:
        expect.Terminate();
        EXPECT_EQ(UFTerminate(), 0);
        break;
      case Step::GetVersion:
        EXPECT_EQ(UFGetVersion(), kVersion);
        break;
      case Step::StartJob:
        UFStartJob();
        break;
      case Step::EndJob:
        UFEndJob();
        break;
      case Step::SetProductLocale: {
        const int32_t locale = kLocales[random() % std::size(kLocales)];
        expect.SetProductLocale(locale);
        UFSetProductLocale(locale);
        break;
      }
      case Step::GetFunctionDefinitions:
        expect.Build();
        EXPECT_EQ(UF12GetFunctionDefinitions(), uf::State.catalogHeader);
        break;
      case Step::CallFunction: {
        unsigned char invocation[64] = {}; // no argument
        EXPECT_EQ(UF12CallFunction(static_cast<uint32_t>(random() % kFunctionCount),
                                   reinterpret_cast<UFInvocation*>(invocation)),
                  UFStatusArgumentMissing);
        break;
      }
      case Step::CallMemCalcFunction:
        EXPECT_EQ(UF12CallMemCalcFunction(static_cast<uint32_t>(random() % uf::kMessageCount), nullptr),
                  UFStatusNoMemCalc);
        break;
      case Step::ErrorRecovery: {
        const auto index = static_cast<uint16_t>(random() % uf::kMessageCount);
        EXPECT_EQ(TextOrNull(MessagePointer(index)), index == 0 ? u"No Error." : model.buffers[index - 1u]);
        break;
      }
      case Step::Count:
        break;
      }
      const std::vector<LocaleLibraryCall>& calls = LocaleLibraryDouble().calls;
      // Steps with no expected call, such as GetVersion or StartJob, must leave the log as it was.
      // Fatal, because the loop below indexes the log by the expected count.
      ASSERT_EQ(calls.size() - before, expect.calls.size());
      for (std::size_t i = 0; i < expect.calls.size(); ++i) {
        ExpectSameCall(calls[before + i], expect.calls[i]);
      }
      ExpectState(model);
      // Stops at the first step that differs, since later steps would start from a state the model
      // no longer matches.
      if (HasFailure()) {
        return;
      }
    }
  }
}

} // namespace
