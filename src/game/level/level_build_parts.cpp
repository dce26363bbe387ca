/*
 * Helpers that the level's build steps share to turn a mesh, a material and a pose into scene
 * objects. object() makes the empty child, and look(), solid() and trigger() add the components
 * that are seen, hit or passed through. shownBox() and arch() are put together from these. The
 * references returned are to things already attached to the scene, so a caller can go on adjusting
 * them.
 */
#include "game/level/level_build_parts.h"

#include "engine/core/engine_services.h"
#include "engine/render/mesh.h"
#include "game/level/level_meshes.h"
#include "game/level/track_look.h"

namespace game::level_build {

dl::GameObject& object(Context& c, const std::string& name, const dl::Vec3& position,
                       const dl::Quat& rotation, dl::Transform* parent) {
  dl::GameObject& o = createObject(c.engine, name, parent ? parent : &c.root);
  // The layer comes from the root even under another parent, so the root's layer must be set
  // before anything is built.
  o.setLayer(c.root.gameObject().layer());
  o.transform().setLocalPosition(position);
  o.transform().setLocalRotation(rotation);
  return o;
}

void look(dl::GameObject& o, dl::MeshPtr mesh, dl::MaterialPtr material, bool shadows) {
  auto& r = o.addComponent<dl::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = std::move(material);
  r.castShadows = shadows;
  // Read from r.mesh, because the mesh parameter has been moved from by now.
  r.farMesh = farMeshOf(r.mesh);
  r.farDistance = kFarMeshDistance;
}

dl::GameObject& shownBox(Context& c, dl::Transform& parent, const std::string& name,
                         const dl::Vec3& position, const dl::Vec3& size, dl::MaterialPtr material,
                         const dl::Quat& rotation) {
  dl::GameObject& o = object(c, name, position, rotation, &parent);
  look(o, tiledBox(size), std::move(material));
  return o;
}

dl::BoxCollider& solid(dl::GameObject& o, const dl::Vec3& size, const dl::Vec3& center) {
  auto& box = o.addComponent<dl::BoxCollider>();
  box.size = size;
  box.center = center;
  return box;
}

dl::BoxCollider& trigger(dl::GameObject& o, const dl::Vec3& size, const dl::Vec3& center) {
  dl::BoxCollider& box = solid(o, size, center);
  box.setTrigger(true);
  return box;
}

dl::GameObject& arch(Context& c, const std::string& name, const dl::Vec3& position, float yaw,
                     float width, float height, dl::MaterialPtr banner) {
  dl::GameObject& gate = object(c, name, position, dl::Euler(0, yaw, 0));
  const dl::Vec3 post{0.6f, height, 0.6f};
  for (float side : {-1.0f, 1.0f}) {
    // For a width of 12 the posts stand at 6.8 either side; being 0.6 thick, they leave 0.5 m free
    // beyond the way.
    float x = side * (width * 0.5f + 0.8f);
    dl::GameObject& p = shownBox(c, gate.transform(), "Post", {x, height * 0.5f, 0}, post,
                                 track_look::material("redwhite"));
    solid(p, post);
  }
  // The banner ends flush with the posts' outer faces and tops: at height 6 it hangs from 4.6 to
  // 6. It has no collider.
  shownBox(c, gate.transform(), "Banner", {0, height - 0.7f, 0}, {width + 2.2f, 1.4f, 0.4f},
           std::move(banner));
  return gate;
}

}  // namespace game::level_build
