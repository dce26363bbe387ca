/*
 * Counts contexts in an atomic number, so that raising it outdates every earlier GlLifetime.
 */
#include "engine/render/gl_context.h"

#include <atomic>

namespace dl {
namespace {
std::atomic<uint64_t> g_generation{1};
}

uint64_t glContextGeneration() {
  return g_generation.load();
}

void glContextLost() {
  ++g_generation;
}

}  // namespace dl
