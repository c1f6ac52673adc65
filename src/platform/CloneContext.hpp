// Bookkeeping of one template copy: which original object became which copy,
// and every Ref that was copied along, so the Refs that pointed inside the
// original can be pointed inside the copy once the whole tree exists. Used by
// the scene's instantiate only.
//
// The mapping is kept in a table by the originals' slots, under the
// context's own number, so a copy costs the same per object whatever the size
// of the tree, and ending a context touches none of it: its number is never
// used again. A template's objects took their slots one after another when it
// was made, so a copy reads the table front to back beside the originals; the
// objects themselves carry nothing of it, and every pass over a live copy
// reads that many fewer bytes. Contexts may nest: an inner one that maps an
// object the outer one mapped puts the outer's mapping back when it ends. An
// original must outlive the context that mapped it (copies run within one
// call, and destruction waits for the end of the frame).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Ref.hpp"

namespace Platform {

class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  static CloneContext* active() { return RefBase::cloning_; }

  void map(const Object& original, Object& copy);
  Object* copyOf(const Object* original) const;
  // Refs copied so far, for settle().
  size_t copiedCount() const { return pending_.size(); }
  // Rebinds the Refs copied since copiedCount() was `from` whose targets
  // already have their copies (most point at the same object's components or
  // its ancestors, still in the cache); the others wait for remap().
  void settle(size_t from);
  // Refs waiting for remap() so far, for settleDeferred().
  size_t deferredCount() const { return deferred_.size(); }
  // Rebinds the Refs deferred since deferredCount() was `from` whose targets
  // have their copies now: an object's Refs into its own children, once the
  // children are copied and still in the cache, rather than in a last pass
  // over the whole copy. The rest wait for remap().
  void settleDeferred(size_t from);
  // Rebinds every Ref copied while this context was active.
  void remap();

 private:
  friend class RefBase;
  struct Pending {
    RefBase* ref;
    RefBase::Rebind rebind;
  };
  void copied(RefBase& ref, RefBase::Rebind rebind) { pending_.push_back({&ref, rebind}); }
  void forget(RefBase& ref);

  // The lists of a context, kept between copies with their room: a cob's
  // copy needs a megabyte of them, which freshly allocated is fresh pages.
  // Decision: the room of the largest copy so far is kept for the process.
  struct Lists;
  static std::vector<Lists>& kept();

  // Whether `number` belongs to a context still under way (this or an outer one).
  bool underWay(uint64_t number) const;

  static uint64_t lastNumber_;
  CloneContext* outer_;
  uint64_t number_;
  size_t depth_;  // contexts nest: each depth keeps its own lists
  // One original's copy, under the number of the context that made it.
  struct Mark {
    uint64_t by = 0;
    Object* copy = nullptr;
  };
  // Indexed by slot; grows (doubling) to the highest slot copied so far and
  // is kept for the process, so copies after the first allocate nothing here.
  // Every context reads it through these two, which a growth resets.
  static void growMarks(uint32_t slot);
  static Mark* marks_;
  static size_t markCount_;
  // The originals whose mark, made by an outer context, this one replaced.
  struct Marked {
    uint32_t slot;
    Mark mark;
  };
  std::vector<Marked> marked_;
  std::vector<Pending> pending_;
  std::vector<Pending> deferred_;  // settled without a copy yet: tried again by remap()
};

struct CloneContext::Lists {
  std::vector<Marked> marked;
  std::vector<Pending> pending;
  std::vector<Pending> deferred;
};

}  // namespace Platform
