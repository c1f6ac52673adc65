/*
 * Defines the defaulted copy constructor and destructor of the seed ring's layout settings.
 */
#include "level/SliceGenerator.hpp"

#include "platform/GameObject.hpp"

namespace Corn::LevelSystem {

SliceGenerator::SliceGenerator(const SliceGenerator&) = default;

SliceGenerator::~SliceGenerator() = default;

}  // namespace Corn::LevelSystem
