#include "engine/render/detail/gpu_textures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/render/software_gl.h"
#include "engine/render/texture_mips.h"

namespace dl {

GpuTextureCache::~GpuTextureCache() {
  if (!life_.alive()) return;
  for (auto& [key, entry] : entries_)
    glDeleteTextures(1, &entry.name);
  if (white_) glDeleteTextures(1, &white_);
}

unsigned GpuTextureCache::white() {
  if (!white_) {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

unsigned GpuTextureCache::get(const TexturePtr& texture) {
  if (!texture) return white();
  Entry& entry = entries_[texture.get()];
  // The same address can come back for a new texture once the old one is gone.
  if (entry.source.lock() != texture) {
    entry.source = texture;
    entry.version = 0;
  }
  if (entry.version != texture->version()) upload(entry, *texture);
  return entry.name;
}

void GpuTextureCache::upload(Entry& entry, const Texture& texture) {
  if (!entry.name) glGenTextures(1, &entry.name);
  glBindTexture(GL_TEXTURE_2D, entry.name);
  // Our pictures store rows top to bottom; GL's t = 0 is the first row it is given. Rows go up
  // bottom first, so v = 0 is the bottom of the picture, as mesh uvs expect.
  int w = texture.width(), h = texture.height();
  std::vector<uint8_t> flipped(texture.pixels().size());
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(&texture.pixels()[static_cast<size_t>(y) * row], row,
                &flipped[static_cast<size_t>(h - 1 - y) * row]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (texture.smooth) {
    // Every level made here and handed over (texture_mips.h says why not glGenerateMipmap).
    int level = 0;
    MipLevel mip{w, h, std::move(flipped)};
    while (mip.width > 1 || mip.height > 1) {
      mip = halveRgba(mip.rgba.data(), mip.width, mip.height);
      glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, mip.width, mip.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, mip.rgba.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    // Nearest mip level, filtered within it: blending two levels doubles the texture cost in
    // software GL for a difference hard to see on noisy ground textures.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (float a = anisotropy(); a > 1)
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, a);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  entry.version = texture.version();
  ++uploads_;
}

// Ground seen at a grazing angle stays sharp into the distance with anisotropic filtering, where
// the driver has it. Not in software GL: there every filtered sample would take up to eight
// fetches, on the cores that draw the whole picture.
float GpuTextureCache::anisotropy() {
  if (anisotropy_ >= 0) return anisotropy_;
  anisotropy_ = 0;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool software = chooseSoftwareGlProfile(name ? name : "", 1, "").active;
  if (!software &&
      (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))) {
    GLfloat most = 0;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    anisotropy_ = std::min(most, 8.0f);
  }
  return anisotropy_;
}

void GpuTextureCache::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.name);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace dl
