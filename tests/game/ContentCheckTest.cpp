// The content check on broken copies of the shipped content: each kind of
// authoring fault is reported on a line that names its file and JSON path,
// and the game refuses to start on such a folder with status 2, leaving the
// player's record alone. The shipped content itself passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/GameRig.hpp"
#include "game/content/ContentLoader.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped content inside `temp` with one file changed by
// `edit`; a file the shipped content does not have starts as {}.
fs::path brokenCopy(const CornTest::TempFolder& temp, const std::string& file,
                    const std::function<void(json&)>& edit) {
  // The folder lies inside `temp`, so the returned path is of use only while the caller keeps that
  // object alive.
  const fs::path folder = temp / "content";
  // Copying is recursive because content sits in subfolders too, such as the sounds that
  // sounds.json names. The loader then sees a whole folder whose one difference is the edit.
  fs::copy(GameTest::shippedContent(), folder, fs::copy_options::recursive);
  json doc = json::object();
  if (fs::exists(folder / file)) {
    std::ifstream in(folder / file);
    // A shipped file that does not parse throws here and fails the test, so it can't pass for the
    // fault a case means to plant.
    doc = json::parse(in);
  }
  edit(doc);
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // loader reads the finished file.
  std::ofstream(folder / file) << doc.dump(2);
  return folder;
}

// Loads a folder and joins the reported lines into one searchable text. The loader's own result is
// dropped: the tests judge by the lines alone. No problem gives just the leading newline, one
// problem gives two newlines, one before and one after its line.
std::string problemsOf(const fs::path& folder) {
  Game::GameContent content;
  Game::ContentProblems problems;
  Game::loadContent(folder.string(), content, problems);
  // Each line starts after a newline, so a test can find a whole line's start.
  std::string all = "\n";
  for (const auto& line : problems.lines()) all += line + "\n";
  return all;
}

// One row of the fault table. The edits are held as std::function because every lambda has its own
// type and the rows must share one; `name` appears only in the failure message.
struct Broken {
  const char* name;
  const char* file;
  std::function<void(json&)> edit;
  const char* expected;  // the start of the line reported
};

TEST(ContentCheck, TheShippedContentIsSound) {
  // A lone newline is what problemsOf returns when no line was reported, so a single complaint
  // fails this and is shown in full.
  EXPECT_EQ(problemsOf(GameTest::shippedContent()), "\n");
}

// Each row plants one fault and gives the start of the line it must produce. The edits rely on the
// names and positions in the shipped content: indexing a non-const json object by a missing key
// adds that key, so renaming a template such as `first` would make a row plant a different fault.
// Change the rows along with the content.
TEST(ContentCheck, EachAuthoringFaultIsReportedWithItsFileAndPath) {
  const Broken cases[] = {
      {"unreachable", "cobs.json", [](json& d) { d["cobs"]["first"]["overrun"] = -3.0; },
       "cobs.json: cobs.first.overrun: the cob stops before its last seeds reach the teeth"},
      {"no seeds", "cobs.json",
       [](json& d) {
         // The nested braces build a list of one object, [{"slice": "stones"}], which replaces all
         // the slices of the cob. The slice name itself is valid, so the complaint is about the
         // lack of edible seeds and not about a missing template.
         d["cobs"]["first"]["slices"] = json::array({{{"slice", "stones"}}});
       },
       "cobs.json: cobs.first: has no seeds to eat"},
      {"empty level", "levels.json", [](json& d) { d["levels"][0]["cobs"] = json::array(); },
       "levels.json: levels[0].cobs: a level needs at least one cob"},
      {"no levels", "levels.json", [](json& d) { d["levels"] = json::array(); },
       "levels.json: levels: holds no level"},
      {"too many cobs", "levels.json",
       [](json& d) {
         // Seven entries are one more than the capacity of 6 quoted in the expected line. If the
         // indicator's poolCapacity changes, both this list and that text have to follow.
         d["levels"][1]["cobs"] =
             json::array({"first", "first", "first", "first", "first", "first", "first"});
       },
       "levels.json: levels[1].cobs: 7 cobs do not fit the level indicator's poolCapacity of 6"},
      {"zero appear", "cobs.json", [](json& d) { d["cobs"]["first"]["appearTime"] = 0; },
       "cobs.json: cobs.first.appearTime: 0 must be greater than 0"},
      {"negative deceleration", "cobs.json",
       [](json& d) { d["cobs"]["easy"]["decelerationTime"] = -0.5; },
       "cobs.json: cobs.easy.decelerationTime: -0.5 must be greater than 0"},
      {"zero fade", "ui.json", [](json& d) { d["result"]["fadeInTime"] = 0; },
       "ui.json: result.fadeInTime: 0 must be greater than 0"},
      {"missing cob", "levels.json", [](json& d) { d["levels"][2]["cobs"][1] = "corny"; },
       "levels.json: levels[2].cobs[1]: names a missing cob template 'corny'"},
      {"missing slice", "cobs.json",
       [](json& d) { d["cobs"]["quick"]["slices"][0]["slice"] = "kernals"; },
       "cobs.json: cobs.quick.slices[0].slice: names a missing slice template 'kernals'"},
      {"missing seed", "seeds.json",
       [](json& d) { d["slices"]["stones"]["rings"][0]["seed"] = "rock"; },
       "seeds.json: slices.stones.rings[0].seed: names a missing seed template 'rock'"},
      {"missing sound", "seeds.json", [](json& d) { d["seeds"]["kernel"]["sound"] = "pop"; },
       "seeds.json: seeds.kernel.sound: names a missing sound 'pop'"},
      {"missing wav", "sounds.json",
       [](json& d) { d["sounds"]["hit"]["file"] = "sounds/thud.wav"; },
       "sounds.json: sounds.hit.file: names a missing file 'sounds/thud.wav'"},
      {"missing sprite", "ui.json",
       [](json& d) { d["windows"]["gameplay"]["elements"][1]["image"]["sprite"] = "panel"; },
       "ui.json: windows.gameplay.elements[1].image.sprite: names a missing sprite 'panel'"},
      {"missing element", "ui.json",
       [](json& d) { d["windows"]["gameplay"]["elements"][0]["name"] = "Tap"; },
       "ui.json: windows.gameplay.elements: has no element named 'Tap Area'"},
      {"unknown key", "cobs.json", [](json& d) { d["cobs"]["first"]["angularSpeeed"] = 90; },
       "cobs.json: cobs.first.angularSpeeed: unknown key"},
      {"out of range", "scene.json", [](json& d) { d["level"]["heatThreshold"] = 1.5; },
       "scene.json: level.heatThreshold: 1.5 is out of range 0 to 1"},
      {"wrong type", "seeds.json",
       [](json& d) { d["slices"]["kernels"]["rings"][0]["count"] = "14"; },
       "seeds.json: slices.kernels.rings[0].count: expected a whole number, found a string"},
      // Kinds are read by their enum's names; an unknown one lists them all.
      {"unknown mesh", "scene.json", [](json& d) { d["character"]["body"][0]["mesh"] = "cone"; },
       "scene.json: character.body[0].mesh: 'cone' is none of sphere, box, cylinder, capsule"},
      {"unknown ease", "ui.json",
       [](json& d) { d["tweens"]["pulse"]["groups"][0]["entries"][0]["ease"] = "InOutSin"; },
       "ui.json: tweens.pulse.groups[0].entries[0].ease: 'InOutSin' is none of Linear, InSine,"},
      {"unknown loop", "ui.json",
       [](json& d) { d["tweens"]["pulse"]["groups"][0]["entries"][0]["loopType"] = "PingPong"; },
       "ui.json: tweens.pulse.groups[0].entries[0].loopType: 'PingPong' is none of Restart, "
       "Yoyo, Incremental"},
      {"unknown alignment", "ui.json",
       [](json& d) { d["windows"]["gameplay"]["elements"][2]["text"]["alignment"] = "Middle"; },
       "ui.json: windows.gameplay.elements[2].text.alignment: 'Middle' is none of UpperLeft,"},
      {"unknown effect", "effects.json", [](json& d) { d["pool"]["spray"]["type"] = "sparks"; },
       "effects.json: pool.spray.type: 'sparks' is none of hair, spray, plusOne, coinShower, "
       "flyingCoins"},
      {"kind not text", "seeds.json", [](json& d) { d["seeds"]["kernel"]["kind"] = 1; },
       "seeds.json: seeds.kernel.kind: expected a string, found a number"},
      {"duplicate element", "ui.json",
       [](json& d) { d["windows"]["gameplay"]["elements"][4]["name"] = "Score Panel"; },
       "ui.json: windows.gameplay.elements[4].name: 'Score Panel' is already the name of "
       "windows.gameplay.elements[1]"},
      {"analytics url", "analytics.json", [](json& d) { d["collectorUrl"] = 7; },
       "analytics.json: collectorUrl: expected a string, found a number"},
      {"analytics key", "analytics.json", [](json& d) { d["collectorURL"] = "https://a.test"; },
       "analytics.json: collectorURL: unknown key"},
  };
  for (const Broken& c : cases) {
    // A new folder for every row keeps one row's edit out of the next, and gives the copy an empty
    // place to go.
    CornTest::TempFolder temp;
    const std::string problems = problemsOf(brokenCopy(temp, c.file, c.edit));
    // The newline put before the expected text ties the match to the start of a line. The rest of
    // the line is free, so a row may stop early, as the ease row does after "Linear, InSine,", and
    // further problem lines do not fail it. EXPECT lets the remaining rows run after a failure.
    EXPECT_NE(problems.find(std::string("\n") + c.expected), std::string::npos)
        << c.name << ": reported instead:\n"
        << problems;
  }
}

TEST(ContentCheck, AnalyticsJsonIsOptionalAndNamesTheCollector) {
  CornTest::TempFolder temp;
  // The helper serves for a valid edit here: the file is absent from the shipped content, so it
  // starts as {} and ends up holding the URL alone.
  const fs::path folder = brokenCopy(
      temp, "analytics.json", [](json& d) { d["collectorUrl"] = "https://collect.test/v1"; });
  Game::GameContent content;
  Game::ContentProblems problems;
  // The streamed line is evaluated only when the load fails, so an empty list of problems is not
  // indexed on success.
  EXPECT_TRUE(Game::loadContent(folder.string(), content, problems)) << problems.lines()[0];
  EXPECT_EQ(content.analytics.collectorUrl, "https://collect.test/v1");

  Game::GameContent shipped;
  // Guards the second half: were the shipped folder to gain this file, the load below would no
  // longer show that it may be absent.
  ASSERT_FALSE(fs::exists(fs::path(GameTest::shippedContent()) / "analytics.json"));
  EXPECT_TRUE(Game::loadContent(GameTest::shippedContent(), shipped, problems));
  EXPECT_EQ(shipped.analytics.collectorUrl, "");
}

TEST(ContentCheck, AFileThatIsNotJsonIsOneLine) {
  CornTest::TempFolder temp;
  const fs::path folder = temp / "content";
  fs::copy(GameTest::shippedContent(), folder, fs::copy_options::recursive);
  // Cut-off text is written directly because brokenCopy can only write out a well-formed document.
  std::ofstream(folder / "levels.json") << "{ \"levels\": [ ";
  const std::string problems = problemsOf(folder);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the text begins with this line.
  EXPECT_EQ(problems.rfind("\nlevels.json: not valid JSON", 0), 0u) << problems;
  // Two newlines are the leading one and the end of a single line: a file that can't be parsed
  // must not bring further complaints, such as one about having no levels.
  EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 2) << problems;
}

// ---- the corn executable ---------------------------------------------------

int run(const std::string& args, std::string* output = nullptr) {
  CornTest::TempFolder temp;
  const std::string out = (temp / "output").string();
  // The two variables let SDL and OpenAL Soft run without a display or a sound device. Redirecting
  // stderr after stdout sends both to the same file, so a message is found whichever stream it
  // went to. The shell splits `args` at spaces, which is how one string carries several options.
  const std::string command = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null " +
                              std::string(CORN_BINARY) + " " + args + " >" + out + " 2>&1";
  // The call returns once the command has ended, so the output file is complete when it is read
  // below.
  const int status = std::system(command.c_str());
  if (output) {
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    *output = text.str();
  }
  // std::system gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512 and
  // is unpacked to 2 here. A command that did not exit normally gives -1, which can't be mistaken
  // for the 0 or 2 the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ContentCheck, TheGameRefusesBrokenContentWithStatusTwoAndLeavesTheRecord) {
  CornTest::TempFolder temp;
  const fs::path folder =
      brokenCopy(temp, "cobs.json", [](json& d) { d["cobs"]["first"]["appearTime"] = 0; });
  const fs::path data = temp / "data";
  // The folder is made beforehand because is_empty below needs an existing one, and anything found
  // in it afterwards must come from the run.
  fs::create_directories(data);
  std::string output;
  // The same fault is tried by both routes: first the check on its own, then an ordinary headless
  // start, which must refuse with the same status.
  EXPECT_EQ(run("--check-content " + folder.string(), &output), 2);
  EXPECT_NE(output.find("cobs.json: cobs.first.appearTime: 0 must be greater than 0"),
            std::string::npos)
      << output;
  EXPECT_EQ(run("--headless --frames 5 --content " + folder.string() + " --data-dir " +
                    data.string(),
                &output),
            2);
  // run replaces the text in `output`, so this finds the line in the second run's own output and
  // not in what the check printed.
  EXPECT_NE(output.find("cobs.json: cobs.first.appearTime"), std::string::npos) << output;
  // Emptiness is stricter than a missing preferences.json: a file of any name left in the data
  // folder fails the test.
  EXPECT_TRUE(fs::is_empty(data)) << "the record was touched";
}

TEST(ContentCheck, AHeadlessRunOnTheShippedContentWritesThePlayerRecord) {
  CornTest::TempFolder temp;
  const fs::path data = temp.path();
  std::string output;
  // No content folder is passed, so the executable finds its content by itself. A failed run stops
  // the test here with its output, before the record is looked for.
  ASSERT_EQ(run("--headless --frames 30 --fixed-dt 0.0166667 --data-dir " + data.string(), &output), 0)
      << output;
  std::ifstream in(data / "preferences.json");
  ASSERT_TRUE(in.good());
  // The last argument turns exceptions off, so a malformed record comes back as a discarded value
  // and fails the assertion below.
  const json store = json::parse(in, nullptr, false);
  ASSERT_FALSE(store.is_discarded());
  // Searching the dumped text finds the name at any depth, so the test does not depend on how the
  // store is laid out.
  EXPECT_NE(store.dump().find("PlayerData"), std::string::npos) << store.dump();
}

}  // namespace
