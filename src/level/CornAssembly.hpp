// Content assembly of cobs: builds a cob template's structure from its
// recipe. It runs when content is put together (the content loader, tests,
// tools), never during play, and calls the components' validation hooks the
// way the authoring tool would.
//
//   LayOutSeeds(slice generator)  places `count` copies of the seed template
//       in a ring (see SliceGenerator.hpp), replacing an earlier layout, and
//       validates each seed and the slice.
//   AssembleCorn(cob generator)   copies every CornPair's slice template
//       `length` times under the cob's root and lists the copies in
//       cornSlices. The cob's root is its front end, the end that travel
//       leads with (its CornController's rotationAxis; +Z without one): the
//       first slice sits there and each next one a SliceLength further back,
//       so the recipe's order is the order in which slices meet the teeth.
//       The front cap goes to forwardOffset from the front end, the back cap
//       to backwardOffset from the back end (both in the root's space). It
//       counts seedCount and fills cornController, the controller's
//       cornGenerator and its cornLength. An earlier assembly's slices are
//       replaced.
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
