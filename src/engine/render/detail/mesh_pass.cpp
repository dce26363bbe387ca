/*
 * Draws runs of mesh instances with one surface shader that is compiled into variants, a variant
 * being picked by a bit mask of features. begin() stores the frame's data and works out the
 * features the frame calls for; draw() narrows them by material, texture and reach, and use()
 * builds the variant if needed and makes it current. Frame-wide uniforms are sent lazily, the
 * first time a variant is used after begin(), so begin() has to come before the frame's draws.
 * Variants share the texture units: 0 for the surface's texture, 1 for the shadow map.
 */
#include "engine/render/detail/mesh_pass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/detail/gl_program.h"
#include "engine/render/render_settings.h"

namespace dl {
namespace {

// Locations 0 to 3 step per vertex and 4 to 9 per instance, matching InstanceData. vFog is the
// share of the surface's own colour that survives: with density 0.01, haze 1 and a distance of 100
// m, k is 1 and exp(-1) leaves about 0.37. The shadow lift grows from one uShadowBias on a face
// turned to the sun to three on a grazing one.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iExtra;
uniform mat4 uViewProjection;
uniform vec4 uTexST;
uniform int uVertexColors;
uniform vec3 uCameraPos;
uniform vec4 uFog;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowBias;
uniform vec3 uTowardSun;
out vec3 vShadow;
#endif
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vEmission;
out float vFog;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Normals go through the cofactor matrix: right under non-uniform scale, no inverse needed.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float handed = dot(m[0], cross(m[1], m[2])) < 0.0 ? -1.0 : 1.0;
  vNormal = cofactor * aNormal * handed;
  vWorldPos = world.xyz;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vColor = uVertexColors != 0 ? iColor * aColor : iColor;
  vEmission = iExtra.x;
  // Fog per vertex: it changes slowly with distance, and per pixel it was a tenth of the cost of
  // a software-rendered frame.
  float k = uFog.a * iExtra.y * length(world.xyz - uCameraPos);
  vFog = exp(-k * k);
#ifdef SHADOWS
  // Where the surface lies in the shadow map, found here rather than per pixel: the map's space
  // is an affine one, so the interpolated point is exact. It is taken a little off the surface,
  // more on grazing faces, to keep acne off lit faces.
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, uTowardSun), 0.0);
  vec3 lifted = world.xyz + n * uShadowBias * (1.0 + 2.0 * (1.0 - ndl));
  vShadow = (uShadowMatrix * vec4(lifted, 1.0)).xyz;
#endif
  gl_Position = uViewProjection * world;
}
)";

// The #define lines that use() puts in front decide which parts exist. Emission adds albedo on top
// of the light, so it shows in the dark too, but the water branch doesn't read it. Water samples
// its ripples by world position, not by vUv, so the pattern runs on across neighbouring meshes.
// Opaque surfaces write alpha 1 whatever their texture holds.
const char* const kFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vEmission;
in float vFog;
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform int uTransparent;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
uniform vec4 uFog;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uTime;
uniform vec3 uCameraPos;
out vec4 fragColor;

#ifdef SHADOWS
in vec3 vShadow;
float sunShadow() {
  vec3 s = vShadow;
  // One bilinear compare: the sampler filters four depth tests into a soft edge (more taps
  // cost more than they show in software GL).
  float lit = texture(uShadowMap, s);
  // Outside the map (beyond the shadow distance) everything is lit.
  vec2 inside = step(vec2(0.0), s.xy) * step(s.xy, vec2(1.0));
  return mix(1.0, lit, inside.x * inside.y * step(s.z, 1.0));
}
#endif

#ifdef WATER
// Two ripple layers drifting different ways give the slope; the sky is mirrored by the view's
// angle to it (little looking down, nearly all at a grazing angle) and the sun glints.
vec3 waterColor(vec3 deep, vec3 light, vec3 sun) {
  vec2 p = vWorldPos.xz;
  vec2 a = texture(uMainTex, p * 0.045 + vec2(0.013, 0.007) * uTime).rg;
  vec2 b = texture(uMainTex, p.yx * 0.11 + vec2(-0.021, 0.016) * uTime).rg;
  vec2 slope = (a + b - 1.0) * 1.6;
  vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
  vec3 v = normalize(uCameraPos - vWorldPos);
  float facing = max(dot(n, v), 0.0);
  float grazing = 1.0 - facing;
  float g2 = grazing * grazing;
  float fresnel = 0.03 + 0.97 * g2 * g2 * grazing;
  vec3 r = reflect(-v, n);
  vec3 sky = mix(uSkyHorizon, uSkyTop, sqrt(clamp(r.y, 0.0, 1.0)));
  float glint = max(dot(r, uTowardSun), 0.0);
  glint *= glint;
  glint *= glint;
  glint *= glint;
  glint *= glint;
  glint *= glint;  // ^32
  vec3 body = deep * light * (0.8 + 0.4 * slope.x);
  return mix(body, sky, fresnel) + sun * (glint * 1.5);
}
#endif

void main() {
#ifdef WATER
  vec4 albedo = vColor;
#elif defined(TEXTURED)
  vec4 albedo = texture(uMainTex, vUv) * vColor;
#else
  vec4 albedo = vColor;
#endif
#ifdef UNLIT
  vec3 light = vec3(1.0);
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 ambient = mix(uAmbEquator, n.y >= 0.0 ? uAmbSky : uAmbGround, abs(n.y));
  float ndl = max(dot(n, uTowardSun), 0.0);
#ifdef SHADOWS
  float shadow = sunShadow();
#else
  float shadow = 1.0;
#endif
  vec3 light = ambient + uSunColor * (ndl * shadow);
#ifdef POINT_LIGHTS
  // A fixed count (unused slots hold dark lights): software GL unrolls it, and a loop with a
  // count from a uniform costs several times more there.
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 d = uPointPos[i].xyz - vWorldPos;
    float d2 = max(dot(d, d), 1e-4);
    float fall = clamp(1.0 - d2 * uPointPos[i].w, 0.0, 1.0);
    light += uPointColor[i] * (fall * fall) * max(dot(n, d * inversesqrt(d2)), 0.0);
  }
#endif
#endif
#ifdef WATER
#ifdef UNLIT
  vec3 color = waterColor(albedo.rgb, light, vec3(0.0));
#else
  vec3 color = waterColor(albedo.rgb, light, uSunColor * shadow);
#endif
#else
  vec3 color = albedo.rgb * light + albedo.rgb * vEmission;
#endif
#ifdef FOG
  color = mix(uFog.rgb, color, vFog);
#endif
  fragColor = vec4(color, uTransparent != 0 ? albedo.a : 1.0);
}
)";

}  // namespace

// This runs before begin() has filled frame_, so a new variant's frame must start equal to
// frameSerial_, or use() would go on to setFrameUniforms with no settings to read.
MeshPass::MeshPass() {
  use(0);  // the plainest variant: if it builds, the others do
}

MeshPass::~MeshPass() {
  // Once life_ is no longer alive the program names are left alone. Otherwise variants that were
  // never built hold 0, which deleteGlProgram skips.
  if (!life_.alive()) return;
  for (Variant& v : variants_)
    deleteGlProgram(v.program);
}

// Speaks for variant 0 only, the one the constructor builds; another variant can still fail later,
// and its draws are then skipped.
bool MeshPass::ready() const {
  return variants_[0].program != 0;
}

int MeshPass::variantsBuilt() const {
  int n = 0;
  for (const Variant& v : variants_)
    n += v.program != 0;
  return n;
}

// `features` is both the index into variants_ and the recipe for the #define lines, so a new
// feature bit also needs the array to grow. Returns null when the variant doesn't build.
MeshPass::Variant* MeshPass::use(int features) {
  Variant& v = variants_[features];
  // The failed flag stops a broken variant from being compiled, and its error logged, again at
  // each draw.
  if (!v.program && !v.failed) {
    std::string defines;
    if (features & kTextured) defines += "#define TEXTURED\n";
    if (features & kUnlit) defines += "#define UNLIT\n";
    if (features & kShadows) defines += "#define SHADOWS\n";
    if (features & kFog) defines += "#define FOG\n";
    if (features & kWater) defines += "#define WATER\n";
    // The light count sits in two bits starting at kPointLights, which must therefore be a power
    // of two. The values 1, 2 and 3 become 2, 4 and 8 through 1 << points.
    int points = (features / kPointLights) & 3;  // 0, or a count of 2, 4 or 8
    if (points) defines += "#define POINT_LIGHTS " + std::to_string(1 << points) + "\n";
    v.program = compileGlProgram(defines + kVertex, defines + kFragment, "surface");
    v.failed = v.program == 0;
    if (v.program) {
      auto loc = [&](const char* name) { return glGetUniformLocation(v.program, name); };
      // Filled by position, so the names must follow the order of the fields of v.u. A uniform
      // that the variant doesn't use gets location -1, which glUniform calls ignore; that lets the
      // code below set the same uniforms on any variant.
      v.u = {loc("uViewProjection"), loc("uTexST"),      loc("uVertexColors"),
             loc("uTransparent"),    loc("uMainTex"),    loc("uShadowMap"),
             loc("uAmbSky"),         loc("uAmbEquator"), loc("uAmbGround"),
             loc("uTowardSun"),      loc("uSunColor"),   loc("uShadowMatrix"),
             loc("uShadowBias"),     loc("uPointPos"),   loc("uPointColor"),
             loc("uCameraPos"),      loc("uFog"),        loc("uSkyTop"),
             loc("uSkyHorizon"),     loc("uTime")};
    }
  }
  if (!v.program) return nullptr;
  glUseProgram(v.program);
  // Uniform values stay with their program, so once per frame and variant is enough. It has to
  // follow glUseProgram, since glUniform writes to the current program.
  if (v.frame != frameSerial_) {
    setFrameUniforms(v);
    v.frame = frameSerial_;
  }
  return &v;
}

// The frame is copied, but its settings, lights and view are pointers, which must stay valid until
// the last draw of the frame.
void MeshPass::begin(const MeshPassFrame& f) {
  frame_ = f;
  // Makes the uniforms of the variants used so far out of date without touching them here.
  ++frameSerial_;
  const RenderSettings& s = *f.settings;
  size_t points = std::min(f.lights->points.size(), static_cast<size_t>(kMaxPointLights));
  // Rounds the count up to a size the shader is built for: 3 lights give bucket 2 and a loop of 4,
  // 5 lights give bucket 3 and a loop of 8. Few sizes keep the number of variants small.
  int bucket = points == 0 ? 0 : points <= 2 ? 1 : points <= 4 ? 2 : 3;
  frameFeatures_ =
      (f.shadows ? kShadows : 0) | (s.fog && s.fogDensity > 0 ? kFog : 0) | bucket * kPointLights;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, f.shadows ? f.shadowTexture : 0);
  // Unit 0 must be left active, because draw() binds the surface's texture without choosing a
  // unit.
  glActiveTexture(GL_TEXTURE0);
}

void MeshPass::setFrameUniforms(const Variant& v) {
  const MeshPassFrame& f = frame_;
  const RenderSettings& s = *f.settings;
  const SceneLights& lights = *f.lights;
  auto rgb = [](const Color& c) { return Vec3(c.r, c.g, c.b); };
  glUniformMatrix4fv(v.u.viewProjection, 1, GL_FALSE, glm::value_ptr(f.view->viewProjection));
  glUniform1i(v.u.mainTex, 0);
  glUniform1i(v.u.shadowMap, 1);
  glUniform3fv(v.u.ambSky, 1, glm::value_ptr(rgb(s.ambientSkyColor)));
  glUniform3fv(v.u.ambEquator, 1, glm::value_ptr(rgb(s.ambientEquatorColor)));
  glUniform3fv(v.u.ambGround, 1, glm::value_ptr(rgb(s.ambientGroundColor)));
  glUniform3fv(v.u.towardSun, 1, glm::value_ptr(lights.towardSun));
  // Without a sun, black removes both its diffuse light and its glint on water, so the shader
  // needs no separate case.
  Vec3 sunColor = lights.hasSun ? lights.sunColor : Vec3(0);
  glUniform3fv(v.u.sunColor, 1, glm::value_ptr(sunColor));
  glUniformMatrix4fv(v.u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(f.shadowMatrix));
  // The bias follows the texel size in metres, as one texel covers more ground when the shadow map
  // is stretched further. With the shader's factor of 1 to 3 the lift is 1.5 to 4.5 texels.
  glUniform1f(v.u.shadowBias, f.shadowTexel * 1.5f);
  // Lights past the limit are dropped in list order, so whoever fills the list decides which ones
  // count.
  int count = std::min(static_cast<int>(lights.points.size()), kMaxPointLights);
  Vec4 pos[kMaxPointLights];  // the slots past `count` stay dark, far and tiny
  Vec3 col[kMaxPointLights];
  // The shader's loop can run past `count`, as with 3 lights in a loop of 4, so the spare slots
  // need harmless values; sending the whole array also clears lights left from an earlier frame.
  for (int i = 0; i < kMaxPointLights; ++i) {
    pos[i] = Vec4(0, -1e6f, 0, 1e6f);
    col[i] = Vec3(0);
  }
  for (int i = 0; i < count; ++i) {
    const PointLightData& p = lights.points[i];
    // w holds 1/range² so that the shader can fade without a square root. For range 10 it is 0.01:
    // at 5 m the fade is 1 - 25 × 0.01 = 0.75, squared to about 0.56, and it reaches 0 at 10 m.
    pos[i] = Vec4(p.position, 1.0f / (p.range * p.range));
    col[i] = p.color;
  }
  glUniform4fv(v.u.pointPos, kMaxPointLights, glm::value_ptr(pos[0]));
  glUniform3fv(v.u.pointColor, kMaxPointLights, glm::value_ptr(col[0]));
  glUniform3fv(v.u.cameraPos, 1, glm::value_ptr(f.view->position));
  float fogDensity = s.fog ? s.fogDensity : 0.0f;
  glUniform4fv(v.u.fog, 1, glm::value_ptr(Vec4(rgb(s.fogColor), fogDensity)));
  // The sky colours are read only by the water's reflection; without a skybox the ambient sky
  // colour stands in.
  const Color top = s.skybox ? s.skybox->color : s.ambientSkyColor;
  glUniform3fv(v.u.skyTop, 1, glm::value_ptr(rgb(top)));
  glUniform3fv(v.u.skyHorizon, 1, glm::value_ptr(rgb(s.ambientEquatorColor)));
  glUniform1f(v.u.time, f.time);
}

// `first` speaks for the whole run: its mesh and material state apply to all `count` instances, so
// the run must come from items that sameBatch puts together. What differs between them is read
// from instanceBuffer, starting at byteOffset.
void MeshPass::draw(const DrawItem& first, int count, unsigned texture, unsigned instanceBuffer,
                    size_t byteOffset, Reach reach) {
  const Material& m = *first.material;
  int frame = frameFeatures_;
  // Reach can only take features away: a run that shadows or point lights don't touch gets a
  // cheaper variant, even when the frame has them.
  if (!reach.shadows) frame &= ~kShadows;
  if (!reach.pointLights) frame &= ~(3 * kPointLights);
  // Water needs a texture for its ripples, so water without one is drawn as a plain surface.
  int features = frame | (texture ? kTextured : 0) | (m.water && texture ? kWater : 0);
  // Dropping the light bits also keeps unlit materials from building variants that would differ
  // only in code they never run.
  if (m.unlit) features = (features & (kTextured | kFog | kWater)) | kUnlit;  // lights not read
  Variant* v = use(features);
  if (!v) return;
  // Scale goes in xy and offset in zw, as the vertex stage expects: with scale 2 and offset 0.5, u
  // = 0.25 becomes 1.0.
  glUniform4f(v->u.texST, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
  glUniform1i(v->u.vertexColors, m.vertexColors ? 1 : 0);
  glUniform1i(v->u.transparent, m.transparent ? 1 : 0);
  if (texture) glBindTexture(GL_TEXTURE_2D, texture);
  bindMeshInstances(*first.mesh, instanceBuffer, byteOffset);
  // The null pointer means offset 0 in the index buffer of the bound vertex array, so
  // bindMeshInstances has to come first.
  glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace dl
