/*
 * Defaults copying and destruction here, where CornController and CornSlice are complete types.
 */
#include "level/CornGenerator.hpp"

#include "level/CornController.hpp"
#include "level/CornSlice.hpp"

namespace Corn::LevelSystem {

CornGenerator::CornGenerator(const CornGenerator&) = default;

CornGenerator::~CornGenerator() = default;

}  // namespace Corn::LevelSystem
