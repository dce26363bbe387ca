#pragma once
// GL objects die with the context that made them. Whoever destroys a context calls
// glContextLost() first; objects created before then skip their GL deletes instead of calling
// into a context that is gone.
#include <cstdint>

namespace dl {

uint64_t glContextGeneration();
void glContextLost();

// Remembers the generation at creation; alive() while that context still exists.
class GlLifetime {
 public:
  GlLifetime() : generation_(glContextGeneration()) {}
  bool alive() const { return generation_ == glContextGeneration(); }

 private:
  uint64_t generation_;
};

}  // namespace dl
