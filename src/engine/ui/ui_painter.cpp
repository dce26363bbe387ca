/*
 * Feeds a finished batch to OpenGL as one vertex upload followed by an indexed draw per run. The
 * program, buffers and a texture cache keyed by address are made on demand and belong to one
 * context, so they are dropped together when it goes. Each draw first frees the textures whose
 * owners have died, then sets its own state, uploads, draws the runs and puts the enable flags
 * back.
 */
#include "engine/ui/ui_painter.h"

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/detail/gl_program.h"
#include "engine/render/detail/gl_vertex_array.h"
#include "engine/render/gl_context.h"
#include "engine/ui/ui_batch.h"

namespace dl {
namespace {

// Maps window pixels with y down to clip space. In an 800 by 600 viewport, pixel (0, 0) becomes
// (-1, 1) and (800, 600) becomes (1, -1).
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0, 1.0 - aPosition.y / uViewport.y * 2.0,
                     0.0, 1.0);
}
)";

// The colour is not multiplied by its alpha here; the GL_SRC_ALPHA factor set in draw() does that.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

struct UiPainter::Gl {
  struct Tex {
    // Weak, so the cache keeps no picture alive and can tell a new texture from a dead one at the
    // same address.
    std::weak_ptr<Texture> owner;
    GLuint name = 0;
    uint64_t version = 0;
  };

  GlLifetime lifetime;
  // Set even when compiling fails, so a broken shader is not compiled again on every frame, only
  // after a context change.
  bool tried = false;
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
  GLint viewport = -1, sampler = -1;
  // How many quads the index buffer covers; it grows but does not shrink while the context lives.
  size_t indexQuads = 0;
  std::unordered_map<const Texture*, Tex> textures;
  int drawCalls = 0;

  bool init();
  void ensureIndices(size_t quads);
  GLuint texture(const TexturePtr& texture);
  void forgetDeadTextures();
  void release();
};

bool UiPainter::Gl::init() {
  if (tried && !lifetime.alive()) *this = Gl{};  // the context was replaced: its names are gone
  if (tried) return program != 0;
  tried = true;
  program = compileGlProgram(kVertexShader, kFragmentShader, "ui");
  if (!program) return false;
  viewport = glGetUniformLocation(program, "uViewport");
  sampler = glGetUniformLocation(program, "uTexture");

  GlVertexArray array = createGlVertexArray(sizeof(UiVertex),
                                            {{0, 2, offsetof(UiVertex, position)},
                                             {1, 2, offsetof(UiVertex, uv)},
                                             {2, 4, offsetof(UiVertex, color), true}},
                                            true);
  vao = array.vao, vbo = array.vertexBuffer, ibo = array.indexBuffer;
  glBindVertexArray(0);
  return true;
}

// The vertex array must be bound, since the element buffer binding belongs to it. The index
// pattern is the same for every batch, so the buffer is refilled only to grow: 300 quads after the
// first 256 make it 512.
void UiPainter::Gl::ensureIndices(size_t quads) {
  if (quads <= indexQuads) return;
  size_t capacity = indexQuads ? indexQuads : 256;
  while (capacity < quads)
    capacity *= 2;
  std::vector<uint32_t> indices(capacity * 6);
  for (uint32_t q = 0; q < capacity; ++q) {
    uint32_t v = q * 4;
    uint32_t* i = &indices[q * 6];
    // Two triangles share the diagonal from the first to the third corner: quad 2 owns vertices 8
    // to 11 and gives 8, 9, 10 and 8, 10, 11.
    i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
               GL_STATIC_DRAW);
  indexQuads = capacity;
}

// Returns the GL name for a texture, which must not be null, uploading it only when it is new or
// its version has moved. The caller still has to bind it, because a cache hit returns without
// binding.
GLuint UiPainter::Gl::texture(const TexturePtr& texture) {
  Tex& entry = textures[texture.get()];
  if (entry.name && entry.owner.lock() != texture) {  // another texture at a reused address
    glDeleteTextures(1, &entry.name);
    entry = Tex{};
  }
  if (entry.name && entry.version == texture->version()) return entry.name;
  if (!entry.name) glGenTextures(1, &entry.name);
  entry.owner = texture;
  entry.version = texture->version();
  glBindTexture(GL_TEXTURE_2D, entry.name);
  // UI pictures are drawn near their own size, so plain filtering does without mipmaps (which
  // would also bleed neighbouring glyphs of the atlas into each other).
  GLint filter = texture->smooth ? GL_LINEAR : GL_NEAREST;
  GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Filter and wrap are set only along with an upload, so a change to them shows once the version
  // changes too.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->pixels().data());
  return entry.name;
}

void UiPainter::Gl::forgetDeadTextures() {
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.owner.expired()) {
      if (it->second.name) glDeleteTextures(1, &it->second.name);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

void UiPainter::Gl::release() {
  // Names from a lost context mean nothing in its successor, where deleting them could hit
  // unrelated objects.
  if (!lifetime.alive()) {
    *this = Gl{};
    return;
  }
  for (auto& [ptr, entry] : textures)
    if (entry.name) glDeleteTextures(1, &entry.name);
  textures.clear();
  if (vbo) glDeleteBuffers(1, &vbo);
  if (ibo) glDeleteBuffers(1, &ibo);
  if (vao) glDeleteVertexArrays(1, &vao);
  deleteGlProgram(program);
  *this = Gl{};
}

UiPainter::UiPainter() : gl_(std::make_unique<Gl>()) {}
// Deletes GL objects if their context is alive, so that context must be current here too.
UiPainter::~UiPainter() {
  gl_->release();
}

int UiPainter::drawCallsLastFrame() const {
  return gl_->drawCalls;
}

void UiPainter::release() {
  gl_->release();
}

void UiPainter::draw(const UiBatch& batch, int widthPx, int heightPx) {
  Gl& gl = *gl_;
  // Reset ahead of the early exits, so that an empty batch reports zero.
  gl.drawCalls = 0;
  if (batch.empty() || widthPx <= 0 || heightPx <= 0 || !gl.init()) return;
  gl.forgetDeadTextures();

  GLboolean cull = glIsEnabled(GL_CULL_FACE), depth = glIsEnabled(GL_DEPTH_TEST);
  GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);  // the y flip turns the quads' winding around
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Colour blends as usual; alpha accumulates coverage, so an off-screen picture stays opaque
  // under opaque UI.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, widthPx, heightPx);

  glUseProgram(gl.program);
  glUniform2f(gl.viewport, static_cast<float>(widthPx), static_cast<float>(heightPx));
  glUniform1i(gl.sampler, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(gl.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
  const auto& vertices = batch.vertices();
  auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's data
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
  // Has to come after the vertex array is bound, as it writes to the bound element buffer.
  gl.ensureIndices(batch.quadCount());

  // With the depth test off, order alone decides what lies on top, so the runs must be drawn in
  // sequence.
  for (const UiDrawRun& run : batch.runs()) {
    glBindTexture(GL_TEXTURE_2D, gl.texture(run.texture));
    // The last argument is a byte offset: six indices of 4 bytes per quad, so a run starting at
    // quad 10 begins at byte 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(run.firstQuad) * 6 * 4));
    ++gl.drawCalls;
  }

  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  // The blend function is left at this fixed setting and the viewport as set above; only the four
  // enable flags return to what the caller had.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (cull) glEnable(GL_CULL_FACE);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  if (!blend) glDisable(GL_BLEND);
}

}  // namespace dl
