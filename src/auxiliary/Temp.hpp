// Temp: the kind of a pick (what PickUpAbleManager announces) and the
// category key of the level tables (LevelTable).
#pragma once

enum class Temp : int { None = 0, Something = 1 };
