/*
 * Draws a frame of the 3D world into the target framebuffer, then lets the overlays draw on top.
 * render() hands over to Impl::frame(), which first plans the frame (view, lights, culled and
 * sorted lists of meshes), then uploads the instance data of all three lists into one buffer, and
 * only then draws from it. The lists must keep their order after that upload, because each draw
 * finds its instances by position in the buffer. The steps also share GL state such as depth
 * writes, blending and the bound framebuffer, so their order matters. Construction, drawing and
 * reading pixels need the GL context to be current.
 */
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/detail/draw_list.h"
#include "engine/render/detail/frame_view.h"
#include "engine/render/detail/gpu_meshes.h"
#include "engine/render/detail/gpu_textures.h"
#include "engine/render/detail/mesh_pass.h"
#include "engine/render/detail/particle_pass.h"
#include "engine/render/detail/scaled_target.h"
#include "engine/render/detail/scene_lights.h"
#include "engine/render/detail/shadow_pass.h"
#include "engine/render/detail/sky_pass.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/procedural_textures.h"
#include "engine/render/render_settings.h"

namespace dl {
namespace {

// GPU caches drop what the game let go of every so many frames.
constexpr int64_t kCollectEvery = 120;

Vec3 rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// The longest of the matrix's three axis columns, used to grow a bounding radius. With scales 1, 3
// and 2, a mesh radius of 2 m becomes 6 m, enough for the most stretched axis.
float maxScale(const Mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

struct Renderer::Impl {
  explicit Impl(Engine& e) : engine(e) {}

  Engine& engine;
  RenderTarget target;
  RenderTarget world;  // where this frame's 3D goes: the target, or a smaller buffer
  ScaledTarget scaled;
  std::vector<RenderOverlay*> overlays;
  GpuMeshCache meshes;
  GpuTextureCache textures;
  MeshPass meshPass;
  ShadowPass shadowPass;
  SkyPass skyPass;
  ParticlePass particlePass;
  TexturePtr puff = makePuffTexture(64);
  TexturePtr clouds;  // taken when a sky first has clouds
  Material defaultMaterial;
  unsigned instanceBuffer = 0;
  // Rebuilt by gather() every frame. The items hold raw pointers to cached GPU meshes and to
  // materials, so they must not be used once the frame has ended.
  std::vector<DrawItem> opaque, transparent, casters;
  std::vector<InstanceData> instances;
  RenderStats stats;
  int64_t frames = 0;
  GlLifetime life;

  void gather(const FrameView& view, const Frustum& frustum, float drawDistance, bool wantCasters);
  void uploadInstances();
  struct FramePlan;
  void drawRuns(const FramePlan& plan, const std::vector<DrawItem>& items, size_t instanceBase,
                bool nearFirst);
  void drawOverlays();

  // One frame, in order: the steps below.
  void frame();
  void beginFrame();
  void bindTarget(const RenderTarget& t);
  // Fills `plan` in place: its pass points into its own view and lights.
  void planFrame(FramePlan& plan, const Camera& camera, RenderSettings& settings);
  void drawShadowMap(FramePlan& plan, const QualityLevel& quality);
  void clearForWorld(const Color& background);
  void drawOpaque(const FramePlan& plan);
  void drawSky(const FramePlan& plan, const RenderSettings& settings);
  void drawTransparent(const FramePlan& plan);
  void endFrame();
};

Renderer::Renderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  glGenBuffers(1, &impl_->instanceBuffer);
  // Until told otherwise, draw where the context's current framebuffer and viewport point.
  GLint viewport[4] = {0, 0, 0, 0}, framebuffer = 0;
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  // Entries 2 and 3 of the viewport are its width and height; its offset is dropped, as
  // bindTarget() starts at 0, 0.
  impl_->target = {viewport[2], viewport[3], static_cast<unsigned>(framebuffer)};
  if (!ready()) logError("renderer: shaders failed to build; frames stay empty");
}

Renderer::~Renderer() {
  // When the context has gone, its buffers went with it, and a GL call here would have no context
  // to act on.
  if (impl_->life.alive()) glDeleteBuffers(1, &impl_->instanceBuffer);
}

void Renderer::setTarget(const RenderTarget& target) {
  impl_->target = target;
}

const RenderTarget& Renderer::target() const {
  return impl_->target;
}

// Null and repeated pointers are ignored, so an overlay added twice still draws once and keeps its
// first place in the order.
void Renderer::addOverlay(RenderOverlay* overlay) {
  if (overlay &&
      std::find(impl_->overlays.begin(), impl_->overlays.end(), overlay) == impl_->overlays.end())
    impl_->overlays.push_back(overlay);
}

void Renderer::removeOverlay(RenderOverlay* overlay) {
  std::erase(impl_->overlays, overlay);
}

// The cache's upload counter is compared before and after get(): it changes only if the texture
// was not there yet. Null counts as nothing uploaded.
bool Renderer::prepareTexture(const TexturePtr& texture) {
  if (!texture) return false;
  const int before = impl_->textures.uploads();
  impl_->textures.get(texture);
  return impl_->textures.uploads() != before;
}

const RenderStats& Renderer::stats() const {
  return impl_->stats;
}

bool Renderer::ready() const {
  return impl_->meshPass.ready() && impl_->shadowPass.ready() && impl_->skyPass.ready() &&
         impl_->particlePass.ready();
}

std::string Renderer::glRendererName() const {
  // glGetString can return null, for instance without a current context, and a std::string must
  // not be built from null.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

// Reads four bytes a pixel, so 1280x720 takes 3,686,400 bytes, then flips the rows. A target
// without area gives an empty image.
PixelImage Renderer::readPixels() const {
  const RenderTarget& t = impl_->target;
  PixelImage image;
  if (t.width <= 0 || t.height <= 0) return image;
  image.width = t.width;
  image.height = t.height;
  std::vector<uint8_t> raw(static_cast<size_t>(t.width) * t.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
  // The window's own framebuffer has a back buffer; a framebuffer object has numbered attachments
  // instead, and naming the wrong kind is a GL error.
  glReadBuffer(t.framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
  // Rows must come without padding, as `raw` has no room for it: with an alignment of 8 left set
  // elsewhere, a row of 3 pixels would take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL reads bottom row first; pictures go top row first.
  image.rgba.resize(raw.size());
  size_t row = static_cast<size_t>(t.width) * 4;
  for (int y = 0; y < t.height; ++y)
    std::copy_n(&raw[static_cast<size_t>(y) * row], row,
                &image.rgba[static_cast<size_t>(t.height - 1 - y) * row]);
  return image;
}

void Renderer::render() {
  if (!impl_->engine.drawing()) return;  // a step run ahead of the picture
  impl_->frame();
}

// Sorts every mesh renderer into the draw lists. Opaque items are ordered for batching,
// transparent ones by distance, and casters by mesh alone, which is how the shadow pass groups
// them.
void Renderer::Impl::gather(const FrameView& view, const Frustum& frustum, float drawDistance,
                            bool wantCasters) {
  opaque.clear();
  transparent.clear();
  casters.clear();
  for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>()) {
    const GpuMesh* gpu = meshes.get(r->mesh);
    if (!gpu) continue;
    DrawItem item;
    item.mesh = gpu;
    // The fallback is a member of Impl, so its address stays good for as long as the item is in a
    // list.
    item.material = r->material ? r->material.get() : &defaultMaterial;
    item.instance.model = r->transform().localToWorld();
    const Material& m = *item.material;
    item.instance.color = m.color.vec();
    item.instance.extra = Vec4(m.emission, m.haze, 0, 0);
    item.centre = Vec3(item.instance.model * Vec4(gpu->centre, 1));
    item.radius = gpu->radius * maxScale(item.instance.model);
    item.castShadows = r->castShadows;
    Vec3 toItem = item.centre - view.position;
    item.distance2 = glm::dot(toItem, toItem);
    // Negative when the camera is inside the bounds. A mesh 120 m away with a radius of 30 m has a
    // reach of 90 m, so it is still drawn at a draw distance of 100 m.
    float reach = std::sqrt(item.distance2) - item.radius;  // m to the bounds' nearest point
    bool inRange = drawDistance <= 0 || reach < drawDistance;
    // Only the mesh is swapped: centre and radius stay those of the near mesh. If the far mesh has
    // no GPU copy, the near one is kept.
    if (r->farMesh && reach > r->farDistance)
      if (const GpuMesh* far = meshes.get(r->farMesh)) item.mesh = far;
    bool visible = inRange && frustum.sphereVisible(item.centre, item.radius);
    // The early continue keeps transparent items out of the casters, whatever their castShadows
    // says.
    if (m.transparent) {
      if (visible) transparent.push_back(item);
      continue;
    }
    if (visible) opaque.push_back(item);
    // Visibility is not asked for here: an object out of view can still throw its shadow into it.
    // planFrame() later drops the casters outside the shadow map's box.
    if (wantCasters && item.castShadows) casters.push_back(item);
  }
  sortForBatching(opaque);
  sortBackToFront(transparent);
  sortByMesh(casters);
}

void Renderer::Impl::uploadInstances() {
  instances.clear();
  // This order fixes where each list starts in the buffer. With 10 opaque and 4 transparent items,
  // the transparent ones start at instance 10 and the casters at 14; drawTransparent() and
  // drawShadowMap() count on it.
  for (const auto* list : {&opaque, &transparent, &casters})
    for (const DrawItem& d : *list)
      instances.push_back(d.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // A fresh store each frame: the driver need not wait for last frame's draws to finish.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
               instances.data(), GL_STREAM_DRAW);
}

// What one frame of the 3D pass needs, worked out before anything is drawn.
struct Renderer::Impl::FramePlan {
  FrameView view;
  SceneLights lights;
  // This and sunBox are filled only when `shadows` is true.
  SunShadowView sun;
  Frustum sunBox;  // what the shadow map covers
  // Whether the settings and the sun call for a shadow map. pass.shadows says whether one was
  // really drawn, which also takes at least one caster.
  bool shadows = false;
  MeshPassFrame pass;
};

namespace {

// Whether the shadow map and the point lights can reach any of a run's items.
MeshPass::Reach reachOf(const std::vector<DrawItem>& items, const DrawRun& run,
                        const MeshPassFrame& pass, const Frustum& sunBox) {
  MeshPass::Reach reach{false, false};
  if (items[run.first].material->farScenery) return reach;  // one material per run
  // The shader looks the map up a little off the surface: at most 4.5 texels along its normal.
  const float offset = pass.shadowTexel * 4.5f;
  for (size_t i = run.first; i < run.first + run.count; ++i) {
    const DrawItem& d = items[i];
    // The offset widens each item's sphere to match that lookup: with texels of 0.07 m it adds
    // 0.315 m. Without it, an item just outside the box could miss a shadow it should look up.
    reach.shadows =
        reach.shadows || (pass.shadows && sunBox.sphereVisible(d.centre, d.radius + offset));
    for (const PointLightData& p : pass.lights->points) {
      if (reach.pointLights) break;
      // Two spheres touch when their centres are closer than the sum of their radii. For an item
      // of 2 m and a light range of 10 m, the squared distance must be under 144, which saves a
      // square root.
      const float touch = d.radius + p.range;
      const Vec3 apart = d.centre - p.position;
      reach.pointLights = glm::dot(apart, apart) < touch * touch;
    }
    // Nothing more can change once a light reaches the run and the shadow answer has got as far as
    // it can; without a shadow map that is false from the start.
    if (reach.shadows == pass.shadows && reach.pointLights) break;
  }
  return reach;
}

}  // namespace

void Renderer::Impl::drawRuns(const FramePlan& plan, const std::vector<DrawItem>& items,
                              size_t instanceBase, bool nearFirst) {
  std::vector<DrawRun> runs = batchRuns(items);
  // Reorders the runs but not the items, so run.first still matches the uploaded instances.
  if (nearFirst) orderNearFirst(runs, items);
  for (const DrawRun& run : runs) {
    const DrawItem& first = items[run.first];
    const TexturePtr& t = first.material->mainTexture;
    unsigned texture = t ? textures.get(t) : 0;
    meshPass.draw(first, static_cast<int>(run.count), texture, instanceBuffer,
                  (instanceBase + run.first) * sizeof(InstanceData),
                  reachOf(items, run, plan.pass, plan.sunBox));
    ++stats.drawCalls;
    stats.triangles += first.mesh->indexCount / 3 * static_cast<int>(run.count);
  }
  stats.meshesDrawn += static_cast<int>(items.size());
}

void Renderer::Impl::drawOverlays() {
  if (overlays.empty()) return;
  // The 3D pass may have drawn into a smaller buffer; overlays go to the full-size target.
  bindTarget(target);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // A copy: an overlay may remove itself (or another) while drawing.
  std::vector<RenderOverlay*> current = overlays;
  // The lookup in the live list skips an overlay removed earlier in this loop, which may already
  // be destroyed. One added during the loop waits for the next frame.
  for (RenderOverlay* o : current)
    if (std::find(overlays.begin(), overlays.end(), o) != overlays.end())
      o->drawOverlay(target.width, target.height);
  glDepthMask(GL_TRUE);
}

void Renderer::Impl::frame() {
  beginFrame();
  // Besides having nothing to draw, a height of 0 would make planFrame() divide by zero for the
  // aspect.
  if (target.width <= 0 || target.height <= 0) return;
  bindTarget(target);
  // glClear obeys the depth mask, so with depth writes off the depth buffer would keep its old
  // contents.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  Camera* camera = Camera::main(engine);
  bool passesReady =
      meshPass.ready() && shadowPass.ready() && skyPass.ready() && particlePass.ready();
  // The overlays still draw over black here, so the UI shows even before a scene has a camera.
  if (!camera || !passesReady) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawOverlays();
    return;
  }
  RenderSettings& settings = engine.system<RenderSettings>();
  world = scaled.prepare(target, settings.quality().renderScale);
  FramePlan plan;
  planFrame(plan, *camera, settings);
  uploadInstances();
  drawShadowMap(plan, settings.quality());
  clearForWorld(camera->backgroundColor);
  drawOpaque(plan);
  drawSky(plan, settings);
  drawTransparent(plan);
  // Must come after the last 3D draw and before the overlays, which are drawn at the target's full
  // size.
  scaled.resolve(target);
  drawOverlays();
  endFrame();
}

void Renderer::Impl::beginFrame() {
  stats = RenderStats{};
  // Set here as well as in endFrame(), so a frame that returns early still reports the running
  // totals.
  stats.meshUploads = meshes.uploads();
  stats.textureUploads = textures.uploads();
  ++frames;
}

void Renderer::Impl::bindTarget(const RenderTarget& t) {
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glViewport(0, 0, t.width, t.height);
}

void Renderer::Impl::planFrame(FramePlan& plan, const Camera& camera, RenderSettings& settings) {
  const QualityLevel& quality = settings.quality();
  const Transform& ct = camera.transform();
  float aspect = static_cast<float>(target.width) / static_cast<float>(target.height);
  plan.view = makeFrameView(ct.position(), ct.rotation(), camera.fieldOfView, camera.nearClipPlane,
                            camera.farClipPlane, aspect);
  Frustum frustum = Frustum::fromMatrix(plan.view.viewProjection);
  plan.lights =
      gatherLights(engine, plan.view, frustum, std::min(quality.maxPointLights, kMaxPointLights));
  const SceneLights& lights = plan.lights;
  // A direction of zero length gives the shadow view nothing to look along, so it counts as no
  // sun.
  plan.shadows = quality.shadows && quality.shadowMapSize > 0 && lights.hasSun &&
                 lights.sunShadows && glm::dot(lights.towardSun, lights.towardSun) > 0;

  gather(plan.view, frustum, quality.drawDistance, plan.shadows);
  if (plan.shadows) {
    float distance = std::min(quality.shadowDistance, plan.view.farClip);
    plan.sun = sunShadowView(plan.view, -lights.towardSun, distance, quality.shadowMapSize);
    plan.sunBox = Frustum::fromMatrix(plan.sun.viewProjection);
    // Done before uploadInstances(), so dropped casters take up no space in the buffer and the
    // positions stay in step.
    std::erase_if(
        casters, [&](const DrawItem& d) { return !plan.sunBox.sphereVisible(d.centre, d.radius); });
  }
  plan.pass.view = &plan.view;
  plan.pass.lights = &plan.lights;
  plan.pass.settings = &settings;
  // Wrapped as a double before it becomes a float, which would lose fine steps as the time grows:
  // 7250 s becomes 50.
  plan.pass.time = static_cast<float>(std::fmod(engine.time().time(), 3600.0));
  stats.pointLights = static_cast<int>(lights.points.size());
}

// Without casters the map is skipped and pass.shadows is left alone, so the mesh pass does not
// look up a map that was not drawn.
void Renderer::Impl::drawShadowMap(FramePlan& plan, const QualityLevel& quality) {
  if (plan.shadows && !casters.empty()) {
    size_t casterBase = opaque.size() + transparent.size();
    shadowPass.render(casters, meshRuns(casters), plan.sun.viewProjection, quality.shadowMapSize,
                      instanceBuffer, casterBase * sizeof(InstanceData));
    stats.drawCalls += shadowPass.drawCalls();
    // Clip space -1..1 to texture space 0..1.
    Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
    plan.pass.shadows = true;
    // Applied right to left: world to the sun's clip space, then halved, then moved by 0.5, so -1
    // ends at 0 and 1 at 1.
    plan.pass.shadowMatrix = bias * plan.sun.viewProjection;
    plan.pass.shadowTexture = shadowPass.texture();
    plan.pass.shadowTexel = plan.sun.texelSize;
  }
  stats.shadows = plan.pass.shadows;
}

void Renderer::Impl::clearForWorld(const Color& background) {
  bindTarget(world);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Front faces wind clockwise on screen (see mesh.h).
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
}

void Renderer::Impl::drawOpaque(const FramePlan& plan) {
  meshPass.begin(plan.pass);
  // Near runs first lets the depth test throw away hidden pixels of later runs before they are
  // shaded.
  drawRuns(plan, opaque, 0, true);
}

void Renderer::Impl::drawSky(const FramePlan& plan, const RenderSettings& settings) {
  // Without a sky box the camera's background colour from the clear stays, and no clouds are drawn
  // either.
  if (!settings.skybox) return;
  SkyColors sky;
  sky.top = rgb(settings.skybox->color);
  sky.horizon = rgb(settings.ambientEquatorColor);
  sky.ground = rgb(settings.ambientGroundColor);
  if (settings.fog) sky.fog = Vec4(rgb(settings.fogColor), 1);
  const SceneLights& lights = plan.lights;
  if (lights.hasSun && glm::dot(lights.towardSun, lights.towardSun) > 0) {
    sky.towardSun = lights.towardSun;
    // The light's hue at a brightness the sky can show: a strong sun is no whiter than white.
    const float peak = std::max({lights.sunColor.x, lights.sunColor.y, lights.sunColor.z, 1e-3f});
    // A sun of (2, 1.5, 1) becomes (1, 0.75, 0.5), while one with no channel above 1 is left as it
    // is.
    sky.sunColor = lights.sunColor / std::max(peak, 1.0f);
  }
  sky.cloudCover = std::clamp(settings.cloudCover, 0.0f, 1.0f);
  sky.cloudColor = rgb(settings.cloudColor);
  // The tile spans about 5.5 km of the layer overhead (uv = xz / height * 0.18 at ~1 km).
  const auto seconds = static_cast<float>(std::fmod(engine.time().time(), 100000.0));
  // The result is in tiles: at 6 m/s, 5500 s carry the clouds 33 km, which is 6 tiles.
  sky.cloudDrift = settings.cloudWind * (seconds / 5500.0f);
  if (sky.cloudCover > 0 && !clouds) clouds = skyCloudTexture();
  unsigned cloudTexture = sky.cloudCover > 0 ? textures.get(clouds) : 0;
  skyPass.draw(plan.view, sky, cloudTexture);
  ++stats.drawCalls;
}

void Renderer::Impl::drawTransparent(const FramePlan& plan) {
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: half-transparent glass over
  // alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so opaque meshes hide what is behind them, but transparent surfaces do
  // not block one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // decals and glass read from both sides
  if (!transparent.empty()) {
    meshPass.begin(plan.pass);
    // Nearest-first ordering is off, since blending needs the back-to-front order made by
    // gather().
    drawRuns(plan, transparent, opaque.size(), false);
  }
  stats.particles = particlePass.draw(engine.findObjectsOfType<ParticleEmitter>(), plan.view,
                                      textures, puff, stats.drawCalls);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::Impl::endFrame() {
  // Collecting waits until the drawing is done because the draw lists point into the mesh cache.
  // Frames that return early are counted too, so a collection that falls on one waits for the next
  // multiple.
  if (frames % kCollectEvery == 0) {
    meshes.collect();
    textures.collect();
  }
  stats.meshUploads = meshes.uploads();
  stats.textureUploads = textures.uploads();
}

}  // namespace dl
