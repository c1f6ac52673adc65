/*
 * Builds small sets of windows under one manager and checks which show and hide notifications each
 * operation causes, and in what order. A Rig turns a layout into live windows, and each window's
 * onShow callback appends a line such as "menu hidden" to a shared log. Tests drain that log with
 * take() and compare it with the expected lines, while states() gives the state recorded on each
 * window. The first frame writes to the log too, so it has to be drained before an operation is
 * measured.
 */
#include "windows/WindowManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Canvas.hpp"
#include "windows/Window_Gameplay.hpp"
#include "windows/Window_Menu.hpp"
#include "windows/Window_Result.hpp"

namespace {

using namespace QUOSK::WindowsManager;
using Lines = std::vector<std::string>;
using Layout = std::vector<std::pair<Windows, WindowStates>>;

constexpr auto on = WindowStates::enabled;
constexpr auto off = WindowStates::disabled;

// These names serve both as object names and as the first word of the logged lines, so changing
// one means changing the expected lines below.
const char* nameOf(Windows w) {
  switch (w) {
    case Windows::Menu:
      return "menu";
    case Windows::Gameplay:
      return "gameplay";
    case Windows::Result:
      return "result";
  }
  return "?";
}

// One window per entry of a layout, each with its initial state, created
// inactive and brought alive together, then run to their first frame.
struct Rig {
  // The driver is built from the scene, and members are initialised in declaration order, so the
  // scene has to stay above it.
  Platform::Scene scene;
  Platform::HeadlessDriver driver{scene};
  WindowManager* manager = nullptr;
  std::vector<IWindow*> windows;
  Lines shows;

  explicit Rig(const Layout& layout) {
    Platform::GameObject* root = scene.createObject("windows");
    // Switching the root off first leaves time to set each window's kind and state and to
    // subscribe to it before its first frame.
    root->setActive(false);
    manager = root->addComponent<WindowManager>();
    for (const auto& [kind, state] : layout) {
      Platform::GameObject* o = scene.createObject(nameOf(kind), &root->transform());
      o->addComponent<Platform::Canvas>();
      IWindow* w = nullptr;
      if (kind == Windows::Menu) w = o->addComponent<Window_Menu>();
      if (kind == Windows::Gameplay) w = o->addComponent<Window_Gameplay>();
      if (kind == Windows::Result) w = o->addComponent<Window_Result>();
      w->window = kind;
      w->state = state;
      Platform::CallPoints::validate(*w);
      // The callback keeps the address of this Rig, so a Rig must stay where it was built and not
      // be copied or moved.
      w->onShow.subscribe([this, w](bool shown) {
        shows.push_back(std::string(nameOf(w->window)) + (shown ? " shown" : " hidden"));
      });
      // Both lists are filled in layout order, so index i in states() is entry i of the layout and
      // of the manager's array.
      manager->_windows.emplace_back(w);
      windows.push_back(w);
    }
    root->setActive(true);
    driver.step();
  }
  // Swapping with an empty list clears the log, so each call returns just the lines added since
  // the previous one.
  Lines take() {
    Lines out;
    out.swap(shows);
    return out;
  }
  std::vector<WindowStates> states() const {
    std::vector<WindowStates> out;
    for (IWindow* w : windows) out.push_back(w->state);
    return out;
  }
};

TEST(WindowManagerTest, EachWindowAppliesItsAuthoredStateAtItsFirstFrame) {
  Rig rig({{Windows::Menu, on}, {Windows::Gameplay, on}, {Windows::Result, off}});
  EXPECT_EQ(rig.take(), (Lines{"menu shown", "gameplay shown", "result hidden"}));
  EXPECT_TRUE(rig.windows[0]->canvas->enabled());
  EXPECT_FALSE(rig.windows[2]->canvas->enabled());
  EXPECT_TRUE(rig.windows[2]->gameObject().activeInHierarchy()) << "a hidden window keeps running";
  rig.driver.step(3);
  EXPECT_TRUE(rig.take().empty()) << "once";
  EXPECT_EQ(WindowManager::Instance(), rig.manager);
}

// Every operation visits the windows in array order and calls a window only
// when its recorded state really changes (SetUp excepted).
TEST(WindowManagerTest, ShowAndHideChangeOnlyWhatReallyChanges) {
  struct Case {
    const char* what;
    Layout layout;
    void (*op)(WindowManager&);
    Lines expected;
    std::vector<WindowStates> after;
  };
  // In the fourth case Result goes from off to on, Menu goes off, the first Gameplay is already
  // off and adds no line, and the second goes off: three lines from four windows.
  const Case cases[] = {
      {"showing a shown kind does nothing",
       {{Windows::Menu, on}, {Windows::Gameplay, on}},
       [](WindowManager& m) { m.Show(Windows::Gameplay, true); },
       {},
       {on, on}},
      {"hiding a hidden kind does nothing",
       {{Windows::Gameplay, on}, {Windows::Result, off}},
       [](WindowManager& m) { m.Hide(Windows::Result); },
       {},
       {on, off}},
      {"an additive show leaves the others shown",
       {{Windows::Gameplay, on}, {Windows::Result, off}},
       [](WindowManager& m) { m.Show(Windows::Result, true); },
       {"result shown"},
       {on, on}},
      {"a show that is not additive hides every other shown window, in array order",
       {{Windows::Result, off},
        {Windows::Menu, on},
        {Windows::Gameplay, off},
        {Windows::Gameplay, on}},
       [](WindowManager& m) { m.Show(Windows::Result, false); },
       {"result shown", "menu hidden", "gameplay hidden"},
       {on, off, off, off}},
      {"a later entry of the shown kind comes after the hides before it",
       {{Windows::Menu, on}, {Windows::Result, off}},
       [](WindowManager& m) { m.Show(Windows::Result, false); },
       {"menu hidden", "result shown"},
       {off, on}},
      {"every entry of a shared kind is handled",
       {{Windows::Result, on}, {Windows::Menu, on}, {Windows::Result, on}},
       [](WindowManager& m) { m.Hide(Windows::Result); },
       {"result hidden", "result hidden"},
       {off, on, off}},
      {"SetUp replays every recorded state, changed or not",
       {{Windows::Menu, on}, {Windows::Result, off}},
       [](WindowManager& m) { m.SetUp(); },
       {"menu shown", "result hidden"},
       {on, off}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig(c.layout);
    // Drops the first frame's lines; otherwise the SetUp case would see "menu shown" and "result
    // hidden" twice.
    rig.take();
    c.op(*rig.manager);
    EXPECT_EQ(rig.take(), c.expected);
    EXPECT_EQ(rig.states(), c.after);
  }
}

}  // namespace
