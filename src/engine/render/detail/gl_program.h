#pragma once
// Compiling GLSL 3.30 programs for the renderer and the UI. Handles are plain GL object names,
// so this header needs no GL include. A GL context must be current.
#include <string>

namespace dl {

// Links a program from vertex and fragment source (without the #version line, which is added).
// Returns 0 and logs the compiler's message on failure.
unsigned compileGlProgram(const std::string& vertexSource, const std::string& fragmentSource,
                          const std::string& name);
void deleteGlProgram(unsigned program);

// The fragment stage shared by the screen quads and the particles: the texture's colour times the
// vertex colour (inputs vUv and vColor, sampler uTex).
extern const char* const kTexturedColorFragment;

}  // namespace dl
