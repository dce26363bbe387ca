#pragma once
// Vertex arrays over interleaved buffers: the set-up every GL pass (and the UI) shares. Handles
// are plain GL object names, so this header needs no GL include. A GL context must be current.
#include <cstddef>
#include <initializer_list>

namespace dl {

// One attribute of an interleaved vertex: `components` floats, or four normalised bytes (a
// colour) when `bytes` is set, at `offset` bytes from the vertex's start.
struct GlAttribute {
  unsigned location = 0;
  int components = 4;
  size_t offset = 0;
  bool bytes = false;
};

// A vertex array with its own vertex buffer and, when asked, an index buffer.
struct GlVertexArray {
  unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
};

// Makes the array and its buffers, binds them and declares `attributes` (stride in bytes). The
// array is left bound, so a caller can add more; nothing is declared for an empty list.
GlVertexArray createGlVertexArray(int stride, std::initializer_list<GlAttribute> attributes,
                                  bool indexed = false);
void deleteGlVertexArray(GlVertexArray& array);

// Points the bound array's attributes into the bound vertex buffer, `base` bytes in; with
// `perInstance` each attribute steps once per instance rather than per vertex.
void setGlAttributes(int stride, std::initializer_list<GlAttribute> attributes, size_t base = 0,
                     bool perInstance = false);

}  // namespace dl
