#pragma once
// Dark tyre marks on the ground: a ring buffer of mark sections, in world coordinates, and one
// dynamic mesh brought up to date in every frame in which sections were added: until the ring
// wraps, only the new segments are written at the mesh's end; once it wraps (old sections are
// overwritten) the mesh is rebuilt. The emitters on the physics wheels (WheelSkidmarks) append
// sections and link each to the previous one of its strip.
//
// Mesh layout, for every section C whose previous section L is still in the ring (segment k):
// vertices 4k..4k+3 are L.posl, L.posr, C.posl, C.posr, with their sections' normals and
// tangents, colours (0, 0, 0, intensity) and texture coordinates (0,0), (1,0), (0,1), (1,1);
// triangles (4k, 4k+2, 4k+1) and (4k+2, 4k+3, 4k+1). The material draws the colour's alpha as
// opacity, so a mark fades with its intensity.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"
#include "engine/render/mesh.h"

namespace dl {
class WheelCollider;
}

namespace game {

// One cross-section of a mark strip.
struct markSection {
  dl::Vec3 pos{0};        // m, world: centre of the strip
  dl::Vec3 normal{0};     // ground normal
  dl::Vec4 tangent{0};    // the strip's side direction, and 1
  dl::Vec3 posl{0};       // m, world: left edge
  dl::Vec3 posr{0};       // m, world: right edge
  float intensity = 0;    // 0..1, opacity
  int32_t lastIndex = 0;  // unwrapped index of the strip's previous section; -1 starts a strip
};

class Skidmarks : public dl::Component {
 public:
  int32_t maxMarks = 1024;             // sections in the ring
  float markWidth = 0.13f;             // m, width of a strip at full intensity
  float groundOffset = 0.02f;          // m, lift above the contact point along the ground normal
  float minDistance = 0.1f;            // m, carried, read by nothing
  int32_t indexShift = 0;              // carried, read by nothing
  int32_t numMarks = 0;                // state: sections ever added
  std::vector<markSection> skidmarks;  // state: the ring
  bool updated = false;                // state: a section was added since the last rebuild
  bool skidmake = false;               // state: emitters were put on the scene's wheels
  // The emitters this builder attaches take these (the scene's values for its tyres; the
  // emitter's own defaults are 0.4 and 0.5).
  float emitterStartSlip = 0.4f;
  float emitterIntensityPerSlip = 0.5f;

  // Appends a section; returns its unwrapped index, or -1 for a negative intensity. A section
  // that would make a zero-length step from its previous one (a wheel spinning in place) has no
  // side direction: it is skipped and the previous index comes back, so the strip goes on.
  int32_t AddSkidMark(const dl::Vec3& pos, const dl::Vec3& normal, float intensity,
                      int32_t lastIndex);

  // Brings the mesh up to the ring now (the late frame step does it when `updated`).
  void rebuildMesh();
  // Puts an emitter on every live physics wheel that has none yet.
  void attachEmitters();

  dl::Mesh* mesh() const;
  int32_t segmentCount() const { return segments_; }

 protected:
  void awake() override;
  void start() override;
  void lateFrameStep() override;

 private:
  // Writes segment `k` of the mesh: section `c` and its previous section.
  void writeSegment(dl::Mesh& m, size_t k, const markSection& c);
  int32_t segments_ = 0;
  int32_t meshMarks_ = 0;  // sections the mesh holds, in ring order; -1: rebuild it whole
  std::vector<dl::Ref<dl::WheelCollider>> equipped_;  // the wheels at the last attach
};

}  // namespace game
