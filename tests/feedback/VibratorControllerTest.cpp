// The vibration test console over a recording bridge: the report it writes
// from the bridge's answers, the waveform parser as a table of typed texts,
// and what play and cancel hand the bridge.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "feedback/VibratorController.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Device.hpp"

namespace {

using namespace Platform;
using QUOSK::Vibrator::Vibrator;
using QUOSK::Vibrator::VibratorController;

// Answers every query from a script and writes down every call with its
// array and repeat arguments.
class RecordingBridge : public JavaBridge {
 public:
  // The transparent comparator lets invoke look a method up by its string_view without building a
  // string first.
  std::map<std::string, JavaResult, std::less<>> answers;
  std::vector<std::string> calls;

  // Installs itself on construction and keeps the bridge it replaced, which the destructor puts
  // back. Bridges therefore have to be destroyed in the reverse order of their creation.
  RecordingBridge() { previous_ = setCurrent(this); }
  ~RecordingBridge() override { setCurrent(previous_); }

 protected:
  JavaObject staticObjectField(std::string_view, std::string_view, std::string_view) override {
    return newHandle();
  }
  JavaObject construct(std::string_view, std::span<const JavaArg>) override { return newHandle(); }
  // Writes one entry per call, such as "VibrateWaveform [100;200;300;] -1" for a long array and an
  // int. Arguments of other types leave no trace in the entry. A method with no scripted answer
  // gets a default JavaResult.
  JavaResult invoke(JavaObject, std::string_view method, JavaType,
                    std::span<const JavaArg> args) override {
    std::string call(method);
    for (const JavaArg& a : args) {
      if (a.type() == JavaType::LongArray) {
        call += " [";
        for (std::int64_t t : a.asLongArray()) call += std::to_string(t) + ";";
        call += "]";
      } else if (a.type() == JavaType::Int) {
        call.append(" ").append(std::to_string(a.asInt()));
      }
    }
    calls.push_back(call);
    auto found = answers.find(method);
    return found != answers.end() ? found->second : JavaResult{};
  }
  void releaseObject(JavaObject) override {}

 private:
  JavaBridge* previous_;
};

class VibratorControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Methods left out of this script, such as HasAmplitudeControl, come out as False in the
    // report. The effect codes 1, 2, 0, 1 appear there as YES, NO, UNKNOWN, YES.
    Device::set({DeviceKind::Handheld, "Pixel 7", "test phone"});
    bridge.answers["HasVibrator"].boolean = true;
    bridge.answers["IsCompositionsSupported"].boolean = true;
    bridge.answers["EffectSupported"].ints = std::vector<std::int32_t>{1, 2, 0, 1};
    bridge.answers["PrimitivesSupported"].booleans =
        std::vector<bool>{true, false, true, true, false};
  }
  void TearDown() override {
    Device::reset();
    Vibrator::canVibrate = true;  // process-wide: put back however the test ended
  }

  // The screen's pieces, wired as content would, run to its first frame.
  VibratorController* makeConsole() {
    GameObject* o = scene.createObject("console");
    auto* c = o->addComponent<VibratorController>();
    c->vibrator = o->addComponent<Vibrator>();
    c->console = o->addComponent<TextLabel>();
    c->timingsField = scene.createObject("field")->addComponent<TextInputField>();
    c->repeat = scene.createObject("repeat")->addComponent<Toggle>();
    c->play = scene.createObject("play")->addComponent<Button>();
    c->cancel = scene.createObject("cancel")->addComponent<Button>();
    // The first frame writes the report and needs the fields above to be wired by then. The calls
    // recorded so far are dropped afterwards, so a test sees only what its own clicks cause.
    driver.step();
    bridge.calls.clear();
    return c;
  }
  // Goes through a whole edit, from activating the field to leaving it, because setting the text
  // alone would not stand for a finished entry.
  void type(VibratorController* c, const std::string& text) {
    c->timingsField->activate();
    c->timingsField->setText(text);
    c->timingsField->deactivate();
  }

  // Declared before the scene so that it is in place when components are created and still there
  // when the scene destroys them.
  RecordingBridge bridge;
  Scene scene;
  HeadlessDriver driver{scene};
};

// The whole text is compared, so the order of the lines, the tabs and the absence of a trailing
// newline are part of what is fixed here.
TEST_F(VibratorControllerTest, TheReportListsTheDeviceAndEveryCapability) {
  VibratorController* c = makeConsole();
  EXPECT_EQ(c->console->text(),
            "[DEVICE] Type: Handheld"
            "\n[DEVICE] Model: Pixel 7"
            "\n[DEVICE] Name: test phone"
            "\n[Vibrator] HasVibrator: True"
            "\n[Vibrator] HasAmplitudeControl: False"
            "\n[Vibrator] IsVibrationEffectsSupported: False"
            "\n[Vibrator] IsPredefinedEffectsSupported: False"
            "\n[Vibrator] IsCompositionsSupported: True"
            "\n[Vibrator] Effects support:"
            "\n\t EFFECT_CLICK \t| VIBRATION_EFFECT_SUPPORT_YES"
            "\n\t EFFECT_DOUBLE_CLICK \t| VIBRATION_EFFECT_SUPPORT_NO"
            "\n\t EFFECT_TICK \t| VIBRATION_EFFECT_SUPPORT_UNKNOWN"
            "\n\t EFFECT_HEAVY_CLICK \t| VIBRATION_EFFECT_SUPPORT_YES"
            "\n[Vibrator] Primitives support:"
            "\n\t PRIMITIVE_CLICK \t| True"
            "\n\t PRIMITIVE_QUICK_RISE \t| False"
            "\n\t PRIMITIVE_SLOW_RISE \t| True"
            "\n\t PRIMITIVE_QUICK_FALL \t| True"
            "\n\t PRIMITIVE_TICK \t| False");
}

TEST_F(VibratorControllerTest, TheReportWritesNoneForAbsentArraysAndMissingForShortOnes) {
  // An absent array and a short one are different cases: the first prints a single NONE, while two
  // booleans for five primitives fill the first two lines and leave MISSING from the third on.
  bridge.answers["EffectSupported"].ints.reset();
  bridge.answers["PrimitivesSupported"].booleans = std::vector<bool>{true, true};
  // The switch is off only while the report is written. HasVibrator must then read False although
  // the bridge answers true.
  Vibrator::canVibrate = false;
  VibratorController* c = makeConsole();
  Vibrator::canVibrate = true;
  const std::string& text = c->console->text();
  EXPECT_NE(text.find("\n[Vibrator] HasVibrator: False"), std::string::npos);
  EXPECT_NE(text.find("\n[Vibrator] Effects support:\n\tNONE\n[Vibrator] Primitives support:"),
            std::string::npos);
  EXPECT_NE(text.find("\n\t PRIMITIVE_QUICK_RISE \t| True\n\t PRIMITIVE_SLOW_RISE \t| MISSING"),
            std::string::npos);
}

TEST_F(VibratorControllerTest, ParsesTypedWaveforms) {
  struct Case {
    const char* typed;
    std::vector<std::int64_t> timings;
    std::vector<const char*> errors;  // the pieces that failed
  };
  // The text is split at commas, and a piece that fails to parse still takes its place as 0.
  // "100,,200" thus gives 100, 0, 200 and one error with an empty piece. Spaces and tabs around a
  // number are accepted, inside it they are not. Numbers must fit 32 bits: 2147483647 passes,
  // 2147483648 fails.
  const Case cases[] = {
      {"100, 200,300", {100, 200, 300}, {}},
      {" +5 ,\t-7 , 0 ", {5, -7, 0}, {}},
      {"2147483647,-2147483648", {2147483647, -2147483648LL}, {}},
      {"", {0}, {""}},
      {"100,,200", {100, 0, 200}, {""}},
      {"100,200,", {100, 200, 0}, {""}},
      {"2147483648,-2147483649", {0, 0}, {"2147483648", "-2147483649"}},
      {"1.5,1e3,12a,0x10", {0, 0, 0, 0}, {"1.5", "1e3", "12a", "0x10"}},
      {"+-5,1 2, - 3", {0, 0, 0}, {"+-5", "1 2", " - 3"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    // A new console per case keeps the error count and the text of one case out of the next.
    VibratorController* c = makeConsole();
    std::string before = c->console->text();
    type(c, k.typed);
    ASSERT_TRUE(c->timings().has_value());
    EXPECT_EQ(*c->timings(), k.timings);
    EXPECT_EQ(c->parseErrors(), static_cast<int>(k.errors.size()));
    std::string lines;
    // The failed piece is echoed as typed, so " - 3" keeps its leading space.
    for (const char* piece : k.errors) lines += std::string("\n[ERROR] Can't parse ") + piece;
    EXPECT_EQ(c->console->text(), before + lines);
    destroy(&c->gameObject());
  }
}

TEST_F(VibratorControllerTest, PlayHandsTheBridgeTheWaveformOnceOrRepeatingAndCancelStopsIt) {
  VibratorController* c = makeConsole();
  type(c, "100, 200, 300");
  c->play->click();
  // The toggle is read at the click: the same waveform goes out first with -1, played once, then
  // with 0, repeating from its first entry.
  c->repeat->setIsOn(true);
  c->play->click();
  c->cancel->click();
  EXPECT_EQ(bridge.calls, (std::vector<std::string>{"VibrateWaveform [100;200;300;] -1",
                                                    "VibrateWaveform [100;200;300;] 0", "Cancel"}));
}

TEST_F(VibratorControllerTest, PlayIsRefusedWithOneLineWhileThereIsNoGoodWaveform) {
  VibratorController* c = makeConsole();
  std::string report = c->console->text();
  c->play->click();  // nothing typed yet
  EXPECT_EQ(c->console->text(), report + "\n[ERROR] Can't play: no waveform entered yet");
  // The four pieces are "100", "", "200" and "", so two fail. Each failure adds its own line with
  // nothing after "parse ", and the refused play then reports the 2.
  type(c, "100,,200,");
  c->play->click();
  EXPECT_EQ(c->console->text(), report + "\n[ERROR] Can't play: no waveform entered yet" +
                                    "\n[ERROR] Can't parse \n[ERROR] Can't parse " +
                                    "\n[ERROR] Can't play having 2 parse errors");
  EXPECT_TRUE(bridge.calls.empty());
  type(c, "50");  // a good edit replaces the pattern and its errors
  c->play->click();
  EXPECT_EQ(bridge.calls, std::vector<std::string>{"VibrateWaveform [50;] -1"});
}

}  // namespace

namespace {

TEST_F(VibratorControllerTest, APlayWithNoVibratorToReachSaysSoOnScreen) {
  // Set before makeConsole, because the vibrator asks for this answer when it is created. The
  // waveform parses well, so the line added by the click is about the device and not the text.
  bridge.answers["HasVibrator"].boolean = false;
  VibratorController* c = makeConsole();
  type(c, "100");
  const std::string before = c->console->text();
  c->play->click();
  EXPECT_EQ(c->console->text(),
            before + "\n[Vibrator] No vibrator to reach: the waveform played nowhere");
}

}  // namespace
