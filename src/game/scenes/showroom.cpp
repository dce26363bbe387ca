/*
 * Assembles the lit 3D sets shown behind the menus from primitive meshes. room() lays out the
 * floor, wall, plinth, turning stand, camera and lights under one root, and the three set builders
 * start from it, then put models below the stand. The menu stage also restyles the finished room,
 * finding its parts by the names room() gave them, so those names must stay in step. After
 * building, Turntable turns the stand each frame, and on the menu stage StageFraming places the
 * camera again late in each frame to suit the window's shape.
 */
#include "game/scenes/showroom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine_services.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"
#include "engine/render/procedural_textures.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/menu_pictures.h"
#include "game/level/texture_off_set.h"
#include "game/scenes/bike_model.h"

namespace game {
namespace {

// Each call makes a new material, so recolouring one part leaves the others alone unless they were
// handed the same pointer, as the rider's suit parts are.
dl::MaterialPtr paint(const dl::Color& color, float emission = 0.0f) {
  auto m = std::make_shared<dl::Material>();
  m->color = color;
  m->emission = emission;
  return m;
}

dl::GameObject& part(dl::Engine& e, const std::string& name, dl::GameObject& parent,
                     const dl::Vec3& at, const dl::Vec3& euler, const dl::MeshPtr& mesh,
                     const dl::MaterialPtr& material) {
  dl::GameObject& o = createObject(e, name, &parent.transform());
  o.transform().setLocalPosition(at);
  o.transform().setLocalRotation(dl::Euler(euler));
  auto& r = o.addComponent<dl::MeshRenderer>();
  r.mesh = mesh;
  r.material = material;
  return o;
}

dl::GameObject& group(dl::Engine& e, const std::string& name, dl::Transform* parent,
                      const dl::Vec3& at = dl::Vec3(0)) {
  dl::GameObject& o = createObject(e, name, parent);
  o.transform().setLocalPosition(at);
  return o;
}

// A room of light and dark: the floor, a back wall and the stand, lit from above the front.
Showroom room(dl::Engine& e, const std::string& name, const dl::Color& accent, float cameraHeight,
              float cameraDistance, float lookHeight) {
  Showroom s;
  dl::GameObject& root = createObject(e, name);
  s.root = &root;
  // Heights stack from y = 0: the floor is 0.04 thick and centred at -0.02, so its top lies at 0;
  // the plinth then fills 0 to 0.2, and the stand's origin at 0.21 clears it by 0.01.
  part(e, "Floor", root, {0, -0.02f, 0}, {0, 0, 0}, dl::makeCylinder(9.0f, 0.04f, 48),
       paint({0.16f, 0.17f, 0.2f, 1}));
  // The back wall: faint stripes that drift slowly sideways.
  dl::MaterialPtr wall = paint({1, 1, 1, 1});
  wall->mainTexture =
      dl::makeStripesTexture(128, 10, {0.1f, 0.11f, 0.14f, 1}, {0.13f, 0.14f, 0.18f, 1}, true);
  part(e, "Wall", root, {0, 3.0f, 6.0f}, {0, 0, 0}, dl::makeBox({22, 8, 0.2f}), wall)
      .addComponent<TextureOffSet>()
      .scrollSpeed = -0.01f;
  part(e, "Plinth", root, {0, 0.1f, 0}, {0, 0, 0}, dl::makeCylinder(1.9f, 0.2f, 48),
       paint({0.28f, 0.3f, 0.34f, 1}));
  // A glowing band round the plinth's edge, just under its top.
  part(e, "Ring", root, {0, 0.17f, 0}, {0, 0, 0}, dl::makeCylinder(1.94f, 0.05f, 48),
       paint(accent, 0.8f));
  dl::GameObject& stand = group(e, "Stand", &root.transform(), {0, 0.21f, 0});
  stand.addComponent<Turntable>();
  s.stand = &stand;

  // The camera stands on the -z side, so a model's front must face -z to be seen. Its position has
  // to be set before lookAt, which aims from wherever the object is.
  dl::GameObject& cam = group(e, "Camera", &root.transform(), {0, cameraHeight, -cameraDistance});
  cam.transform().lookAt({0, lookHeight, 0});
  auto& camera = cam.addComponent<dl::Camera>();
  camera.depth = 10;
  camera.fieldOfView = 40;
  camera.farClipPlane = 60;
  camera.backgroundColor = {0.06f, 0.07f, 0.09f, 1};

  dl::GameObject& key = group(e, "KeyLight", &root.transform());
  key.transform().setRotation(dl::Euler(45, 30, 0));
  auto& sun = key.addComponent<dl::Light>();
  sun.type = dl::LightType::Directional;
  sun.intensity = 1.2f;
  sun.color = {1, 0.97f, 0.92f, 1};
  dl::GameObject& rim = group(e, "RimLight", &root.transform(), {-2.5f, 2.5f, 2.0f});
  auto& lamp = rim.addComponent<dl::Light>();
  lamp.type = dl::LightType::Point;
  lamp.color = accent;
  lamp.intensity = 2.0f;
  lamp.range = 7.0f;
  return s;
}

}  // namespace

void Turntable::frameStep() {
  // Unscaled time keeps the stand turning at time scale 0. At 20 degrees per second a 0.05 s frame
  // adds 1 degree, a full turn taking 18 s.
  float step = degreesPerSecond * time().unscaledDeltaTime();
  // The step multiplies from the left, so it turns about the parent's up axis even if the object
  // itself is tilted.
  transform().setLocalRotation(dl::Euler(0, step, 0) * transform().localRotation());
}

dl::GameObject& buildBikeModel(dl::Engine& e, const BikeLook& look, const std::string& name,
                               dl::Transform* parent) {
  // The ride's own model in the garage bike's colours and parts.
  return buildStandingBikeModel(e, name, parent, BikeModelSize{}, bikePaints(nullptr, &look),
                                bikeShape(look));
}

dl::GameObject& buildRiderModel(dl::Engine& e, const RiderLook& look, const std::string& name,
                                dl::Transform* parent) {
  // The figure stands with its soles at y = 0 and its front towards -z, so it faces the showroom
  // camera without being turned.
  dl::GameObject& rider = group(e, name, parent);
  const dl::MaterialPtr suit = paint(look.suit), trim = paint(look.trim),
                        helmet = paint(look.helmet), visor = paint(look.visor, 0.3f),
                        gloves = paint(look.gloves), boots = paint(look.boots);
  // Both sides come from one pass: x carries the sign, and the arm, glove and shoulder offsets are
  // multiples of it, which mirrors them. The right arm sits at 0.13 * 2.45 = 0.32, rolled 10
  // degrees so its lower end swings out to meet the glove at 0.36.
  for (float x : {-0.13f, 0.13f}) {
    const std::string side = x < 0 ? "Left" : "Right";
    part(e, "Leg" + side, rider, {x, 0.5f, 0}, {0, 0, 0}, dl::makeCapsule(0.1f, 0.85f, 12, 6),
         suit);
    part(e, "Boot" + side, rider, {x, 0.09f, 0.05f}, {0, 0, 0}, dl::makeBox({0.16f, 0.18f, 0.3f}),
         boots);
    part(e, "Arm" + side, rider, {x * 2.45f, 1.18f, 0.02f}, {0, 0, x < 0 ? -10.0f : 10.0f},
         dl::makeCapsule(0.075f, 0.68f, 10, 6), suit);
    part(e, "Glove" + side, rider, {x * 2.75f, 0.84f, 0.03f}, {0, 0, 0}, dl::makeSphere(0.08f),
         gloves);
    part(e, "Shoulder" + side, rider, {x * 1.9f, 1.46f, 0}, {0, 0, 0}, dl::makeSphere(0.1f), trim);
  }
  part(e, "Torso", rider, {0, 1.2f, 0}, {0, 0, 0}, dl::makeCapsule(0.2f, 0.72f, 14, 6), suit);
  // Centred at -0.19 and 0.03 deep, the stripe reaches z = -0.205, just proud of the torso's 0.2
  // radius; moved further in, it would vanish inside the suit.
  part(e, "ChestStripe", rider, {0, 1.25f, -0.19f}, {0, 0, 0}, dl::makeBox({0.1f, 0.42f, 0.03f}),
       trim);
  part(e, "Helmet", rider, {0, 1.74f, 0}, {0, 0, 0}, dl::makeSphere(0.2f, 20, 14), helmet);
  part(e, "Visor", rider, {0, 1.75f, -0.15f}, {0, 0, 0}, dl::makeBox({0.26f, 0.1f, 0.1f}), visor);
  part(e, "Peak", rider, {0, 1.9f, -0.14f}, {-12, 0, 0}, dl::makeBox({0.24f, 0.03f, 0.16f}), trim);
  return rider;
}

void StageFraming::lateFrameStep() {
  const dl::Vec2 screen = system<dl::UiSystem>().scale().screenSize;
  // The floor of 1 on the height avoids dividing by zero when the screen reports no height.
  const float aspect = screen.x / std::max(screen.y, 1.0f);
  auto* camera = getComponent<dl::Camera>();
  if (!camera) return;
  // Half the picture's width at one metre, then far enough that the bike fills at most 40 % of
  // the half width, and to its left by half the half width so it stands in the middle of the right
  // half.
  const float across = std::tan(dl::Mathf::Deg2Rad * camera->fieldOfView * 0.5f) * aspect;
  // With a 40 degree field of view at 16:9, across is 0.647 and the distance 1.3 / (0.3 * 0.647) =
  // 6.7 m, with side at -2.17. Above an aspect of about 2.17 the formula would give less than 5.5
  // m, so nearest takes over.
  const float distance = std::max(nearest, bikeHalfWidth / (0.3f * across));
  const float side = -0.5f * distance * across;
  transform().setLocalPosition({side, height, -distance});
  // The target is shifted by the same side as the camera, so the view stays straight ahead; aiming
  // at the bike itself would bring it back to the centre. The object needs a parent, whose
  // position is the origin of the framing.
  transform().lookAt(transform().parent()->position() + dl::Vec3{side, lookHeight, 0});
}

dl::GameObject& buildMenuStage(dl::Engine& e, const Garage& garage, int bike,
                               const std::string& name) {
  Showroom s = room(e, name, {1.0f, 0.55f, 0.05f, 1}, 1.35f, 6.0f, 0.75f);
  // Dusk: a sky wall from deep blue to a glow at the horizon (the box shows its picture upside
  // down), and a low warm sun.
  dl::Transform* wall = s.root->transform().find("Wall");
  auto* wallLook = wall->gameObject().getComponent<dl::MeshRenderer>();
  dl::MaterialPtr sky = paint({1, 1, 1, 1}, 1.0f);
  sky->mainTexture = shadedPicture({0.6f, 0.27f, 0.12f, 1}, {0.06f, 0.06f, 0.16f, 1});
  wallLook->material = sky;
  // The room's wall scrolls its stripes; the sky must stand still.
  wall->gameObject().getComponent<TextureOffSet>()->scrollSpeed = 0;
  wall->setLocalPosition({0, 3.4f, 9.0f});
  wall->setLocalScale({2.2f, 1.2f, 1});
  dl::Transform* key = s.root->transform().find("KeyLight");
  key->setRotation(dl::Euler(20, -40, 0));
  key->gameObject().getComponent<dl::Light>()->color = {1.0f, 0.8f, 0.6f, 1};
  dl::Transform* cam = s.root->transform().find("Camera");
  cam->gameObject().getComponent<dl::Camera>()->backgroundColor = {0.1f, 0.1f, 0.2f, 1};
  // From its first late step this component overrides the camera position and aim that room() set.
  cam->gameObject().addComponent<StageFraming>();
  // An out-of-range index falls back to the nearest bike: with three bikes, -1 gives the first and
  // 7 the last.
  const BikeLook& look =
      garage.bikes[static_cast<size_t>(std::clamp(bike, 0, int(garage.bikes.size()) - 1))].look;
  dl::GameObject& m = buildBikeModel(e, look, "Bike", &s.stand->transform());
  // The quarter turn goes on the model, since the stand's own rotation belongs to Turntable.
  m.transform().setLocalRotation(dl::Euler(0, 90, 0));
  s.stand->getComponent<Turntable>()->degreesPerSecond = 14.0f;
  return *s.root;
}

Showroom buildBikeShowroom(dl::Engine& e, const Garage& garage, const std::string& name) {
  Showroom s = room(e, name, {1.0f, 0.55f, 0.05f, 1}, 1.5f, 5.0f, 0.7f);
  // models[i] matches garage.bikes[i], so a garage index picks its model directly. All are built
  // up front and share one spot on the stand, hence only one may be active at a time.
  for (size_t i = 0; i < garage.bikes.size(); ++i) {
    dl::GameObject& m =
        buildBikeModel(e, garage.bikes[i].look, "Bike" + std::to_string(i), &s.stand->transform());
    m.transform().setLocalRotation(dl::Euler(0, 90, 0));  // side on to the camera
    m.setActive(i == 0);
    s.models.push_back(&m);
  }
  return s;
}

Showroom buildRiderShowroom(dl::Engine& e, const Garage& garage, const std::string& name) {
  Showroom s = room(e, name, {0.2f, 0.75f, 1.0f, 1}, 1.5f, 5.4f, 1.1f);
  for (size_t i = 0; i < garage.riders.size(); ++i) {
    dl::GameObject& m = buildRiderModel(e, garage.riders[i].look, "Rider" + std::to_string(i),
                                        &s.stand->transform());
    m.setActive(i == 0);
    s.models.push_back(&m);
  }
  return s;
}

}  // namespace game
