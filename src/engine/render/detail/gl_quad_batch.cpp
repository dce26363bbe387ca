/*
 * Collects quads on the CPU as six vertices each and sends them to GL in runs that share one
 * texture and one clip. begin() sets up the program, the pixel size and the buffers, drawQuad()
 * appends, and end() sends the last run. The stored texture and clip describe the vertices still
 * waiting, so a change to either during a batch flushes those vertices first.
 */
#include "engine/render/detail/gl_quad_batch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/detail/gl_program.h"
#include "engine/render/detail/gl_vertex_array.h"
#include "engine/render/detail/gpu_textures.h"
#include "engine/render/gl_context.h"

namespace dl {
namespace {

// Maps pixels to clip space and turns y over, since GL's y points up. With uSize 800 by 600, (0,
// 0) becomes (-1, 1) and (400, 300) becomes (0, 0).
const char* const kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uSize.y * 2.0, 0.0, 1.0);
}
)";

// The layout must agree with the attribute list in the constructor: position at byte 0, uv at 8,
// colour at 16.
struct QuadVertex {
  float x, y, u, v;
  uint8_t color[4];
};

uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

struct GlQuadBatch::Impl {
  unsigned program = 0, vao = 0, buffer = 0;
  int uSize = -1, uTex = -1;
  GpuTextureCache textures;
  std::vector<QuadVertex> vertices;
  unsigned texture = 0;
  std::optional<PixelRect> clip;
  int width = 0, height = 0, drawCalls = 0, frames = 0;
  GlLifetime life;

  void flush() {
    if (vertices.empty()) return;
    if (clip) {
      glEnable(GL_SCISSOR_TEST);
      // GL measures the scissor box from the bottom-left. In a target 600 high, a clip at y 100
      // with height 50 starts at 600 - 100 - 50 = 450. Negative sizes are raised to 0 because GL
      // rejects them, and a clip of size 0 draws nothing.
      glScissor(clip->x, height - clip->y - clip->height, std::max(clip->width, 0),
                std::max(clip->height, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    vertices.clear();
    ++drawCalls;
  }
};

GlQuadBatch::GlQuadBatch() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.program = compileGlProgram(kVertex, kTexturedColorFragment, "quads");
  if (!m.program) return;
  m.uSize = glGetUniformLocation(m.program, "uSize");
  m.uTex = glGetUniformLocation(m.program, "uTex");
  GlVertexArray array =
      createGlVertexArray(sizeof(QuadVertex), {{0, 2, 0}, {1, 2, 8}, {2, 4, 16, true}});
  m.vao = array.vao, m.buffer = array.vertexBuffer;
  glBindVertexArray(0);
}

GlQuadBatch::~GlQuadBatch() {
  if (!impl_->life.alive()) return;
  deleteGlProgram(impl_->program);
  if (impl_->vao) glDeleteVertexArrays(1, &impl_->vao);
  if (impl_->buffer) glDeleteBuffers(1, &impl_->buffer);
}

bool GlQuadBatch::ready() const {
  return impl_->program != 0;
}

void GlQuadBatch::begin(int widthPx, int heightPx) {
  Impl& m = *impl_;
  m.width = std::max(widthPx, 1);
  m.height = std::max(heightPx, 1);
  m.drawCalls = 0;
  m.clip.reset();
  m.vertices.clear();
  m.texture = 0;
  // Every 120th call frees the GL textures whose source is gone.
  if (++m.frames % 120 == 0) m.textures.collect();
  if (!m.program) return;
  glUseProgram(m.program);
  glUniform2f(m.uSize, static_cast<float>(m.width), static_cast<float>(m.height));
  glUniform1i(m.uTex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.buffer);
}

void GlQuadBatch::drawQuad(const TexturePtr& texture, const std::array<Vec2, 4>& corners,
                           const std::array<Vec2, 4>& uvs, const Color& color) {
  Impl& m = *impl_;
  if (!m.program) return;
  // An upload in here can bind another texture, but flush() binds the stored name itself, so the
  // waiting quads still draw with their own.
  unsigned name = m.textures.get(texture);
  if (name != m.texture) {
    m.flush();
    // Uploading may have rebound things; put the batch's own state back.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.buffer);
    m.texture = name;
  }
  uint8_t c[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
  auto vertex = [&](int i) {
    return QuadVertex{corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, {c[0], c[1], c[2], c[3]}};
  };
  // Two triangles that share the diagonal from corner 0 to corner 2.
  for (int i : {0, 1, 2, 0, 2, 3})
    m.vertices.push_back(vertex(i));
}

void GlQuadBatch::drawRect(const TexturePtr& texture, const Vec2& min, const Vec2& max,
                           const Color& color, const Vec2& uvMin, const Vec2& uvMax) {
  // v grows upwards while pixel y grows downwards, so the top corners take uvMax.y; by default the
  // top-left corner gets (0, 1).
  drawQuad(texture,
           {Vec2{min.x, min.y}, Vec2{max.x, min.y}, Vec2{max.x, max.y}, Vec2{min.x, max.y}},
           {Vec2{uvMin.x, uvMax.y}, Vec2{uvMax.x, uvMax.y}, Vec2{uvMax.x, uvMin.y},
            Vec2{uvMin.x, uvMin.y}},
           color);
}

void GlQuadBatch::setClip(const std::optional<PixelRect>& clip) {
  Impl& m = *impl_;
  // The has_value() comparison must come first: once it holds and `clip` is set, m.clip is set too
  // and can be dereferenced.
  bool same = clip.has_value() == m.clip.has_value() &&
              (!clip || (clip->x == m.clip->x && clip->y == m.clip->y &&
                         clip->width == m.clip->width && clip->height == m.clip->height));
  if (same) return;
  m.flush();
  m.clip = clip;
}

void GlQuadBatch::end() {
  Impl& m = *impl_;
  m.flush();
  // The last flush may have left the scissor test on, which would cut whatever is drawn next.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

int GlQuadBatch::drawCalls() const {
  return impl_->drawCalls;
}

}  // namespace dl
