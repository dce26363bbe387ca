/*
 * Creates vertex arrays with their buffers and describes interleaved vertex data to them.
 * setGlAttributes() records into whichever array and vertex buffer are bound, so
 * createGlVertexArray() binds both before calling it, and direct callers must do the same.
 */
#include "engine/render/detail/gl_vertex_array.h"

#include <epoxy/gl.h>

namespace dl {

void setGlAttributes(int stride, std::initializer_list<GlAttribute> attributes, size_t base,
                     bool perInstance) {
  for (const GlAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    const void* at = reinterpret_cast<const void*>(base + a.offset);
    if (a.bytes)
      glVertexAttribPointer(a.location, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at);
    else
      glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride, at);
    glVertexAttribDivisor(a.location, perInstance ? 1 : 0);
  }
}

GlVertexArray createGlVertexArray(int stride, std::initializer_list<GlAttribute> attributes,
                                  bool indexed) {
  GlVertexArray array;
  glGenVertexArrays(1, &array.vao);
  glBindVertexArray(array.vao);
  glGenBuffers(1, &array.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, array.vertexBuffer);
  if (indexed) {
    glGenBuffers(1, &array.indexBuffer);
    // The index buffer binding is stored in the vertex array, so it has to happen while that array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, array.indexBuffer);
  }
  setGlAttributes(stride, attributes);
  return array;
}

void deleteGlVertexArray(GlVertexArray& array) {
  if (array.vao) glDeleteVertexArrays(1, &array.vao);
  if (array.vertexBuffer) glDeleteBuffers(1, &array.vertexBuffer);
  if (array.indexBuffer) glDeleteBuffers(1, &array.indexBuffer);
  // Zeroing the names makes a second call on the same object do nothing.
  array = {};
}

}  // namespace dl
