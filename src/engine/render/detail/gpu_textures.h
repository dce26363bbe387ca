#pragma once
// Textures on the GPU, uploaded on first use and again when their version changes. Textures
// are known by their shared pointer; entries whose texture is gone are freed by collect().
#include <cstdint>
#include <unordered_map>

#include "engine/render/gl_context.h"
#include "engine/render/texture.h"

namespace dl {

class GpuTextureCache {
 public:
  GpuTextureCache() = default;
  ~GpuTextureCache();
  GpuTextureCache(const GpuTextureCache&) = delete;

  // The GL texture for `texture` (a plain white one for null).
  unsigned get(const TexturePtr& texture);
  unsigned white();
  void collect();
  int uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    unsigned name = 0;
    uint64_t version = 0;
  };
  void upload(Entry& entry, const Texture& texture);
  float anisotropy();

  std::unordered_map<const Texture*, Entry> entries_;
  unsigned white_ = 0;
  int uploads_ = 0;
  float anisotropy_ = -1;  // not asked yet
  GlLifetime life_;
};

}  // namespace dl
