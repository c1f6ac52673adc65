/*
 * Exercises the static preference store in two states: held in memory while no folder is open, and
 * backed by a file once one is. The autosave test runs a scene frame by frame, then opens a second
 * store on the same folder to see what has reached the disk. The open folder is state shared
 * between tests, so that test closes it at the end, and the in-memory test asserts its mode before
 * writing.
 */
#include "platform/prefs/Preferences.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/prefs/PreferencesAutosave.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"

namespace {

using Platform::Preferences;
using Platform::PreferenceStore;
using PrefsTest::inodeOf;

class Writer : public Platform::Component {
 public:
  int value = 0;

 protected:
  void update() override {
    if (value) Preferences::setInt("written", value);
  }
  void onDestroy() override { Preferences::setInt("destroyed", 1); }
};

TEST(Preferences, WithNoFolderOpenItIsAnInMemoryStore) {
  ASSERT_EQ(Preferences::mode(), PreferenceStore::Mode::Memory);
  Preferences::setInt("vibro", 0);
  Preferences::setString("name", "n");
  EXPECT_EQ(Preferences::getInt("vibro", 1), 0);
  EXPECT_EQ(Preferences::getString("name"), "n");
  EXPECT_TRUE(Preferences::save());
  Preferences::deleteAll();
  EXPECT_FALSE(Preferences::hasKey("vibro"));
}

TEST(Preferences, TheAutosaveWritesChangesByTheEndOfTheirFrameAndIdleFramesWriteNothing) {
  PrefsTest::TempFolder tmp;
  ASSERT_EQ(Preferences::open(tmp.path()), PreferenceStore::Mode::Owner);
  std::filesystem::path file = tmp / PreferenceStore::kFileName;
  {
    Platform::Log::Capture log;  // the reader's lock-conflict lines
    Platform::Scene scene;
    scene.service<Platform::PreferencesAutosave>();
    Platform::HeadlessDriver driver(scene);
    Writer* writer = scene.createObject("writer")->addComponent<Writer>();

    writer->value = 5;
    driver.step();
    PreferenceStore reader;  // a second owner: reads what is on disk
    reader.open(tmp.path());
    EXPECT_EQ(reader.getInt("written"), 5);
    reader.close();

    // The writer sets 5 again in each of the next three frames, so an unchanged inode shows that
    // storing an equal value does not cause the file to be replaced.
    ino_t saved = inodeOf(file);
    driver.step(3);
    EXPECT_EQ(inodeOf(file), saved);

    // Destroy hooks run before the frame ends, so their writes are in it too.
    Platform::destroy(writer);
    driver.step();
    reader.open(tmp.path());
    EXPECT_EQ(reader.getInt("destroyed"), 1);
  }
  Preferences::close();
  EXPECT_EQ(Preferences::mode(), PreferenceStore::Mode::Memory);
  EXPECT_FALSE(Preferences::hasKey("written"));
}

}  // namespace
