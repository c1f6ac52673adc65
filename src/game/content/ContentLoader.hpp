// Reads a content folder into GameContent and checks it: every file, every
// member, every name that one file gives another (a seed's sound, a level's
// cobs), and the rules the game's algorithms rely on (durations they divide
// by, cobs that can be finished by eating, levels that fit the level
// indicator's row). Each fault is one line in ContentProblems; the game
// starts only on a folder without any (`corn --check-content` prints them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/content/Content.hpp"
#include "game/content/ContentProblems.hpp"

namespace Game {

// Reads every file of `folder` into `content`, which should be a fresh
// GameContent (members missing from the files keep what it holds); the faults
// go to `problems`.
// True when there were none.
bool loadContent(const std::string& folder, GameContent& content, ContentProblems& problems);

// The checks across files, run by loadContent after reading; exposed for
// tests that build content in code.
void checkContent(const GameContent& content, ContentProblems& problems);

// The number of seeds a cob's recipe lets the player eat (seeds and peel
// sectors, never obstacles), and how far it must travel for its last edible
// slice to reach the teeth.
struct CobMeasure {
  int edibleSeeds = 0;
  float length = 0;      // of all its slices
  float lastEdible = 0;  // from the front end to the start of the last edible slice
};
CobMeasure measureCob(const GameContent& content, const CobDef& cob);

}  // namespace Game
