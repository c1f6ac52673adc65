// Trigger contacts through real engine worlds: timing across steps, disabling
// and enabling, a spinning compound past a fixed tagged collider, and handlers
// that change the world while contacts are being delivered.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/Log.hpp"
#include "platform/physics/PhysicsFixtures.hpp"

namespace {

using namespace Platform;
using namespace PhysicsTest;
using Lines = std::vector<std::string>;

TEST(TriggerContacts, EnterStayExitFollowTheStepsAKinematicBodyOverlaps) {
  World w;
  GameObject* field = w.object("field", {0, 0, 0});
  w.sphere(field, 0.5f, true);
  w.journal(field);
  GameObject* mover = w.object("mover", {3, 0, 0});
  w.body(mover, true);
  w.sphere(mover, 0.5f, false);
  w.journal(mover);

  struct Row {
    float x;  // where the mover is before the frame's step
    Lines expected;
  };
  const std::vector<Row> rows = {
      {3.0f, {}},
      {0.9f, {"enter field<mover", "enter mover<field"}},
      {0.5f, {"stay field<mover", "stay mover<field"}},
      {0.0f, {"stay field<mover", "stay mover<field"}},
      {1.1f, {"exit field<mover", "exit mover<field"}},
      {3.0f, {}},
      {-0.2f, {"enter field<mover", "enter mover<field"}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    mover->transform().setPosition({rows[i].x, 0, 0});
    EXPECT_EQ(w.step(), rows[i].expected) << "frame " << i;
  }
  EXPECT_EQ(w.physics().contactCount(), 1u);
}

TEST(TriggerContacts, DisablingEndsContactsAndEnablingWhileOverlappingEntersAgain) {
  World w;
  GameObject* tooth = w.object("tooth", {0, 0, 0});
  w.box(tooth, {1, 1, 1}, true);
  w.journal(tooth);
  GameObject* seed = w.object("seed", {0.2f, 0, 0});
  Collider* seedCollider = w.sphere(seed, 0.3f, true);
  w.journal(seed);
  // A disabled journal shows the delivery rule: it never hears anything.
  w.journal(seed)->setEnabled(false);

  struct Row {
    const char* what;
    std::function<void()> action;
    Lines expected;
  };
  const Lines enter = {"enter tooth<seed", "enter seed<tooth"};
  const Lines stay = {"stay tooth<seed", "stay seed<tooth"};
  const Lines exit = {"exit tooth<seed", "exit seed<tooth"};
  const std::vector<Row> rows = {
      {"first overlap", [] {}, enter},
      {"overlap holds", [] {}, stay},
      {"collider disabled", [&] { seedCollider->setEnabled(false); }, exit},
      {"stays disabled", [] {}, {}},
      {"collider enabled", [&] { seedCollider->setEnabled(true); }, enter},
      {"disabled and enabled between steps",
       [&] {
         seedCollider->setEnabled(false);
         seedCollider->setEnabled(true);
       },
       {"exit tooth<seed", "exit seed<tooth", "enter tooth<seed", "enter seed<tooth"}},
      // The seed's own components go inactive with it: only the tooth hears.
      {"object deactivated", [&] { seed->setActive(false); }, {"exit tooth<seed"}},
      {"object inactive", [] {}, {}},
      {"object activated", [&] { seed->setActive(true); }, enter},
      {"overlap holds again", [] {}, stay},
  };
  for (const Row& row : rows) {
    row.action();
    EXPECT_EQ(w.step(), row.expected) << row.what;
  }
}

// A seed of the cob: eats itself on touching the teeth (or, as an obstacle,
// counts its hits and stays), and notes any contact with something else.
class Seed : public Component {
 public:
  int index = 0;
  bool obstacle = false;
  std::vector<int>* eaten = nullptr;
  int hits = 0;
  int strayContacts = 0;

 protected:
  void onTriggerEnter(Collider& other) override {
    if (!other.gameObject().compareTag("Teeth")) {
      ++strayContacts;
      return;
    }
    if (obstacle) {
      ++hits;
      return;
    }
    eaten->push_back(index);
    getComponent<Collider>()->setEnabled(false);
  }
  void onTriggerStay(Collider& other) override {
    if (!other.gameObject().compareTag("Teeth")) ++strayContacts;
  }
};

class Tooth : public Component {
 public:
  Rigidbody* cob = nullptr;
  int wrongBody = 0;
  int contacts = 0;

 protected:
  void onTriggerEnter(Collider& other) override {
    ++contacts;
    if (other.attachedRigidbody() != cob) ++wrongBody;
  }
};

struct CobRun {
  std::vector<int> eaten;
  int obstacleHits = 0;
  int strayContacts = 0;
  int wrongBody = 0;
  int toothContacts = 0;
};

// Twelve overlapping seed triggers on a ring about the cob's X axis (one an
// obstacle), spun past one tagged tooth for two turns.
CobRun spinCob() {
  World w;
  CobRun run;
  GameObject* cob = w.object("cob", {0, 0, 0});
  Rigidbody* body = w.body(cob, true);
  std::vector<Seed*> seeds;
  for (int k = 0; k < 12; ++k) {
    float a = glm::radians(15.0f + 30.0f * static_cast<float>(k));
    GameObject* s =
        w.object("seed" + std::to_string(k), {0, std::cos(a), std::sin(a)}, &cob->transform());
    w.sphere(s, 0.3f, true);  // neighbours overlap: they must not touch
    auto* seed = s->addComponent<Seed>();
    seed->index = k;
    seed->obstacle = k == 6;
    seed->eaten = &run.eaten;
    seeds.push_back(seed);
  }
  GameObject* toothObject = w.object("tooth", {0, 1.35f, 0});
  toothObject->tag = "Teeth";
  w.box(toothObject, {0.2f, 0.2f, 0.2f}, true);
  auto* tooth = toothObject->addComponent<Tooth>();
  tooth->cob = body;

  for (int frame = 0; frame < 96; ++frame) {
    cob->transform().rotate({1, 0, 0}, -7.5f);
    w.driver.step();
  }
  run.obstacleHits = seeds[6]->hits;
  for (Seed* s : seeds) run.strayContacts += s->strayContacts;
  run.wrongBody = tooth->wrongBody;
  run.toothContacts = tooth->contacts;
  return run;
}

TEST(TriggerContacts, SpinningCompoundFeedsItsSeedsPastAFixedTaggedCollider) {
  CobRun run = spinCob();
  // Turning backwards brings the seed at 15 degrees first, then 45, ...
  EXPECT_EQ(run.eaten, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}));
  EXPECT_EQ(run.obstacleHits, 2) << "the obstacle enters anew on every turn";
  EXPECT_EQ(run.strayContacts, 0) << "parts of one body never touch each other";
  EXPECT_EQ(run.wrongBody, 0) << "a seed's collider leads to the cob's body";
  EXPECT_EQ(run.toothContacts, 13);

  CobRun again = spinCob();
  EXPECT_EQ(again.eaten, run.eaten);
  EXPECT_EQ(again.obstacleHits, run.obstacleHits);
  EXPECT_EQ(again.toothContacts, run.toothContacts);
}

// Three seeds (a, b, c) enter one tooth in the same step; the handler picked
// per case changes the world in the middle of that delivery.
struct Scenario {
  World w;
  GameObject* tooth;
  GameObject* seeds[3];
  Journal* journals[3];
  Journal* toothJournal;

  Scenario() {
    tooth = w.object("tooth", {0, 0, 0});
    w.box(tooth, {2, 2, 2}, true);
    toothJournal = w.journal(tooth);
    const char* names[3] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
      seeds[i] = w.object(names[i], {0.6f * static_cast<float>(i - 1), 0, 0});
      w.sphere(seeds[i], 0.2f, true);
      journals[i] = w.journal(seeds[i]);
    }
  }
};

TEST(TriggerContacts, HandlersMayDestroyAndDisableCollidersDuringDelivery) {
  struct Case {
    const char* what;
    std::function<void(Scenario&)> arrange;
    Lines firstFrame;  // the step's delivery, then what the frame's end delivers
    Lines secondFrame;
  };
  const std::vector<Case> cases = {
      {"a destroys itself: the tooth still hears a's enter, a nothing more; a's exit "
       "reaches the tooth when a goes",
       [](Scenario& s) {
         s.journals[0]->react = [&s](const char* kind, Collider&) {
           if (std::string(kind) == "enter") destroy(s.seeds[0]);
         };
       },
       {"enter tooth<a", "enter a<tooth", "enter tooth<b", "enter b<tooth", "enter tooth<c",
        "enter c<tooth", "exit tooth<a"},
       {"stay tooth<b", "stay b<tooth", "stay tooth<c", "stay c<tooth"}},
      {"a destroys the tooth: its components hear nothing more, the seeds get its exit",
       [](Scenario& s) {
         s.journals[0]->react = [&s](const char* kind, Collider&) {
           if (std::string(kind) == "enter") destroy(s.tooth);
         };
       },
       {"enter tooth<a", "enter a<tooth", "enter b<tooth", "enter c<tooth", "exit a<tooth",
        "exit b<tooth", "exit c<tooth"},
       {}},
      {"a disables b before b's enter: b's contact never starts, so it never ends",
       [](Scenario& s) {
         s.journals[0]->react = [&s](const char* kind, Collider&) {
           if (std::string(kind) == "enter")
             s.seeds[1]->getComponent<Collider>()->setEnabled(false);
         };
       },
       {"enter tooth<a", "enter a<tooth", "enter tooth<c", "enter c<tooth"},
       {"stay tooth<a", "stay a<tooth", "stay tooth<c", "stay c<tooth"}},
      {"the tooth disables a after a's enter: a's exit ends the same delivery",
       [](Scenario& s) {
         s.toothJournal->react = [](const char* kind, Collider& other) {
           if (std::string(kind) == "enter" && other.name() == "a") other.setEnabled(false);
         };
       },
       {"enter tooth<a", "enter a<tooth", "enter tooth<b", "enter b<tooth", "enter tooth<c",
        "enter c<tooth", "exit tooth<a", "exit a<tooth"},
       {"stay tooth<b", "stay b<tooth", "stay tooth<c", "stay c<tooth"}},
      {"only b's collider is destroyed: b's other components still get the exit",
       [](Scenario& s) {
         s.journals[1]->react = [&s](const char* kind, Collider&) {
           if (std::string(kind) == "enter") destroy(s.seeds[1]->getComponent<Collider>());
         };
       },
       {"enter tooth<a", "enter a<tooth", "enter tooth<b", "enter b<tooth", "enter tooth<c",
        "enter c<tooth", "exit tooth<b", "exit b<tooth"},
       {"stay tooth<a", "stay a<tooth", "stay tooth<c", "stay c<tooth"}},
  };
  for (const Case& c : cases) {
    Scenario s;
    c.arrange(s);
    EXPECT_EQ(s.w.step(), c.firstFrame) << c.what;
    EXPECT_EQ(s.w.step(), c.secondFrame) << c.what;
  }
}

// Runs a function in its next frame tick, once.
class Later : public Component {
 public:
  std::function<void()> action;

 protected:
  void update() override {
    if (action) std::exchange(action, nullptr)();
  }
};

TEST(TriggerContacts, ACollidersQueuedExitsGoOutWhenItIsDestroyed) {
  // After the step, b is disabled (its exit waits for the next step) and then
  // destroyed in the same frame: the exit reaches the tooth while b is intact.
  Scenario s;
  s.w.step();
  s.w.scene.createObject("later")->addComponent<Later>()->action = [&s] {
    s.seeds[1]->getComponent<Collider>()->setEnabled(false);
    destroy(s.seeds[1]);
  };
  EXPECT_EQ(s.w.step(), (Lines{"stay tooth<a", "stay a<tooth", "stay tooth<b", "stay b<tooth",
                               "stay tooth<c", "stay c<tooth", "exit tooth<b"}));
  EXPECT_EQ(s.w.step(), (Lines{"stay tooth<a", "stay a<tooth", "stay tooth<c", "stay c<tooth"}));
}

TEST(TriggerContacts, StaticCollidersFollowTheirTransformsAndATriggerTouchesAnySolid) {
  World w;
  GameObject* wall = w.object("wall", {0, 0, 0});
  w.box(wall, {1, 1, 1}, false);
  w.journal(wall);
  GameObject* probe = w.object("probe", {5, 0, 0});
  w.sphere(probe, 0.25f, true);
  w.journal(probe);
  GameObject* rock = w.object("rock", {0, 5, 0});
  w.sphere(rock, 0.25f, false);
  w.journal(rock);

  EXPECT_EQ(w.step(), Lines{});
  probe->transform().setPosition({0.7f, 0, 0});
  EXPECT_EQ(w.step(), (Lines{"enter wall<probe", "enter probe<wall"}));
  rock->transform().setPosition({0.5f, 0, 0});  // solid on solid: no contact
  EXPECT_EQ(w.step(),
            (Lines{"stay wall<probe", "stay probe<wall", "enter probe<rock", "enter rock<probe"}));
  // A scaled object scales its collider: the probe is outside the smaller wall.
  wall->transform().setLocalScale({0.5f, 0.5f, 0.5f});
  EXPECT_EQ(w.step(),
            (Lines{"exit wall<probe", "exit probe<wall", "stay probe<rock", "stay rock<probe"}));
}

// A static collider that stood still for steps is placed again as soon as
// anything above it moves: a parent, a grandparent, or a new parent.
TEST(TriggerContacts, AStandingStaticColliderFollowsWhatMovesAboveIt) {
  World w;
  GameObject* body = w.object("body", {5, 0, 0});
  GameObject* head = w.object("head", {5, 0, 0}, &body->transform());
  GameObject* tooth = w.object("tooth", {5, 0, 0}, &head->transform());
  w.box(tooth, {1, 1, 1}, true);
  w.journal(tooth);
  GameObject* seed = w.object("seed", {0, 0, 0});
  w.sphere(seed, 0.25f, false);
  GameObject* elsewhere = w.object("elsewhere", {9, 9, 9});

  EXPECT_EQ(w.step(), Lines{});
  EXPECT_EQ(w.step(), Lines{});
  body->transform().setLocalPosition({0.5f, 0, 0});
  EXPECT_EQ(w.step(), Lines{"enter tooth<seed"});
  EXPECT_EQ(w.step(), Lines{"stay tooth<seed"});
  head->transform().setLocalEulerAngles({0, 0, 90});  // turned about the seed: still touching
  EXPECT_EQ(w.step(), Lines{"stay tooth<seed"});
  head->transform().setLocalPosition({-4, 0, 0});
  EXPECT_EQ(w.step(), Lines{"exit tooth<seed"});
  head->transform().setLocalPosition({0, 0, 0});
  EXPECT_EQ(w.step(), Lines{"enter tooth<seed"});
  tooth->transform().setParent(&elsewhere->transform(), false);
  EXPECT_EQ(w.step(), Lines{"exit tooth<seed"});
  elsewhere->transform().setPosition({0, 0, 0});
  EXPECT_EQ(w.step(), Lines{"enter tooth<seed"});
}

// A static collider switched off keeps its engine side for when it comes
// back; whatever changed while it was off must still hold when it does.
TEST(TriggerContacts, AStaticColliderSwitchedOnAgainIsWhatItIsNow) {
  World w;
  GameObject* holder = w.object("holder", {0, 0, 0});
  GameObject* tooth = w.object("tooth", {0, 0, 0}, &holder->transform());
  BoxCollider* toothCollider = w.box(tooth, {1, 1, 1}, true);
  w.journal(tooth);
  GameObject* seed = w.object("seed", {0.8f, 0, 0});
  w.sphere(seed, 0.35f, true);
  const Lines enter = {"enter tooth<seed"};
  const Lines exit = {"exit tooth<seed"};
  ASSERT_EQ(w.step(), enter);
  Lines touching = enter;

  struct Row {
    const char* what;
    std::function<void()> whileOff;
    Lines whenOn;  // the step after it is switched on again
  };
  const std::vector<Row> rows = {
      {"unchanged", [] {}, enter},
      {"moved away",
       [&] {
         tooth->transform().setPosition({5, 0, 0});
       },
       {}},
      {"moved back",
       [&] {
         tooth->transform().setPosition({0, 0, 0});
       },
       enter},
      {"shrunk out of reach",
       [&] {
         toothCollider->setSize({0.5f, 0.5f, 0.5f});
       },
       {}},
      {"grown back",
       [&] {
         toothCollider->setSize({1, 1, 1});
       },
       enter},
      {"scaled out of reach",
       [&] {
         tooth->transform().setLocalScale({0.5f, 0.5f, 0.5f});
       },
       {}},
      {"scaled back",
       [&] {
         tooth->transform().setLocalScale({1, 1, 1});
       },
       enter},
      {"made solid (a trigger touches solids)", [&] { toothCollider->setTrigger(false); }, enter},
      {"a trigger again", [&] { toothCollider->setTrigger(true); }, enter},
      // A body above makes it a part of that body, which the seed is not.
      {"given a body", [&] { w.body(holder, true); }, enter},
  };
  for (const Row& row : rows) {
    toothCollider->setEnabled(false);
    EXPECT_EQ(w.step(), touching.empty() ? Lines{} : exit) << row.what << ": switched off";
    row.whileOff();
    EXPECT_EQ(w.step(), Lines{}) << row.what << ": while off";
    toothCollider->setEnabled(true);
    EXPECT_EQ(w.step(), row.whenOn) << row.what;
    touching = row.whenOn;
  }
  // Parts of one body never touch: the seed joins the tooth's body.
  toothCollider->setEnabled(false);
  w.step();
  seed->transform().setParent(&holder->transform());
  seed->getComponent<Collider>()->refresh();
  toothCollider->setEnabled(true);
  EXPECT_EQ(w.step(), Lines{});
  EXPECT_EQ(toothCollider->attachedRigidbody(), holder->getComponent<Rigidbody>());
}

TEST(TriggerContacts, CollidersJoinTheNearestEnabledBodyAbove) {
  World w;
  GameObject* root = w.object("root", {0, 0, 0});
  Rigidbody* outer = w.body(root, true);
  GameObject* arm = w.object("arm", {1, 0, 0}, &root->transform());
  Rigidbody* inner = w.body(arm, true);
  GameObject* hand = w.object("hand", {1, 0, 0}, &arm->transform());
  Collider* handCollider = w.sphere(hand, 0.5f, true);
  GameObject* torso = w.object("torso", {1.6f, 0, 0}, &root->transform());
  w.sphere(torso, 0.5f, true);
  w.journal(hand);

  EXPECT_EQ(handCollider->attachedRigidbody(), inner);
  // hand and torso overlap on two bodies: they touch.
  EXPECT_EQ(w.step(), Lines{"enter hand<torso"});
  // Without the inner body the hand is a part of the outer one, like the torso.
  inner->setEnabled(false);
  EXPECT_EQ(handCollider->attachedRigidbody(), outer);
  EXPECT_EQ(w.step(), Lines{"exit hand<torso"});
  // Without any body both are static, and two static triggers touch.
  outer->setEnabled(false);
  EXPECT_EQ(handCollider->attachedRigidbody(), nullptr);
  EXPECT_EQ(w.step(), Lines{"enter hand<torso"});
  // Regrouping keeps a contact that still holds.
  outer->setEnabled(true);
  inner->setEnabled(true);
  EXPECT_EQ(handCollider->attachedRigidbody(), inner);
  EXPECT_EQ(w.step(), Lines{"stay hand<torso"});
}

// Hears contacts under its own label; a Mute beside it hears none.
class LabelledEar : public Component {
 public:
  std::string label;
  std::vector<std::string>* lines = nullptr;

 protected:
  void onTriggerEnter(Collider&) override { lines->push_back("enter " + label); }
  void onTriggerStay(Collider&) override { lines->push_back("stay " + label); }
};
class Mute : public Component {};

TEST(TriggerContacts, EveryListeningComponentHearsInItsPlaceWhateverSitsBetween) {
  // Few and more components than the object's listener bits cover, on an
  // object and on a copy of it; listeners and others leave between frames.
  for (const int count : {5, 22}) {
    for (const bool copy : {false, true}) {
      World w;
      GameObject* tooth = w.object("tooth", {0, 0, 0});
      w.box(tooth, {1, 1, 1}, true);
      GameObject* seed = copy ? w.scene.createTemplate("seed") : w.object("seed", {0, 0, 0});
      w.sphere(seed, 0.2f, true);
      for (int i = 0; i < count; ++i) {
        if (i % 3 == 0) {
          auto* ear = seed->addComponent<LabelledEar>();
          ear->label = std::to_string(i);
          ear->lines = &w.lines;
        } else {
          seed->addComponent<Mute>();
        }
      }
      if (copy) seed = w.scene.instantiate(*seed);
      std::vector<std::string> enters;
      std::vector<std::string> stays;
      for (int i = 0; i < count; i += 3) {
        enters.push_back("enter " + std::to_string(i));
        if (i != 0) stays.push_back("stay " + std::to_string(i));
      }
      const std::string what =
          std::to_string(count) + (copy ? " components, a copy" : " components");
      EXPECT_EQ(w.step(), enters) << what;
      // The first listener and the mute after it leave: every later one moves
      // down two places and still hears.
      destroy(seed->components()[1].get());
      destroy(seed->components()[2].get());
      EXPECT_EQ(w.step(), stays) << what << ", leaving";
      EXPECT_EQ(w.step(), stays) << what << ", gone";
    }
  }
}

TEST(TriggerContacts, CopiesOfATemplateTouchOnTheirOwn) {
  World w;
  GameObject* tooth = w.object("tooth", {0, 0, 0});
  w.box(tooth, {1, 1, 1}, true);
  w.journal(tooth);
  GameObject* cob = w.scene.createTemplate("cob");
  w.body(cob, true);
  GameObject* seed = w.scene.createObject("seed", &cob->transform());
  w.sphere(seed, 0.2f, true);

  GameObject* first = w.scene.instantiate(*cob);
  first->name = "first";
  w.scene.instantiate(*cob, Vector3(0.45f, 0, 0), Quaternion(1, 0, 0, 0))->name = "second";
  w.scene.instantiate(*cob, Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));  // out of reach
  EXPECT_EQ(w.step(), (Lines{"enter tooth<seed", "enter tooth<seed"}));
  EXPECT_EQ(w.physics().contactCount(), 2u);
  destroy(first);
  EXPECT_EQ(w.step(), (Lines{"stay tooth<seed", "stay tooth<seed", "exit tooth<seed"}));
  EXPECT_EQ(w.step(), (Lines{"stay tooth<seed"}));
}

}  // namespace
