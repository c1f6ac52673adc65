// Content assembly of cobs: builds a cob template's structure from its
// recipe. It runs when content is put together (the content loader, tests,
// tools), never during play, and calls the components' validation hooks the
// way the authoring tool would.
//
//   LayOutSeeds(slice generator)  places `count` copies of the seed template
//       in a ring (see SliceGenerator.hpp), replacing an earlier layout, and
//       validates each seed and the slice.
//   AssembleCorn(cob generator)   copies every CornPair's slice template
//       `length` times under the cob's root, stacked front to back along the
//       cob's rotationAxis (its CornController's, +Z without one) by each
//       slice's SliceLength; puts the front cap at forwardOffset from the
//       front end and the back cap at backwardOffset from the back end (both
//       in the root's space); lists the slices in cornSlices, counts
//       seedCount, and fills cornController, the controller's cornGenerator
//       and cornLength. An earlier assembly's slices are replaced.
//
// seedCount counts what a contact can eat: seeds and peel sectors, never
// obstacles, so that eating every edible seed finishes the cob.
//
// Bad recipe entries (a missing template, a negative length) are skipped with
// one error line naming the cob or slice and the entry; the functions return
// false when they skipped anything.
#pragma once

namespace Corn::LevelSystem {

class CornGenerator;
class SliceGenerator;

bool LayOutSeeds(SliceGenerator& generator);
bool AssembleCorn(CornGenerator& generator);

}  // namespace Corn::LevelSystem
