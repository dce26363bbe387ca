// Joining still mesh renderers: what is drawn stays the same triangle for triangle, and whatever
// may move, hide or be looked up stays as it was.
#include "engine/render/static_merge.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_join.h"
#include "engine/render/primitives.h"
#include "support/drawn_triangles.h"
#include "support/engine_fixture.h"

namespace dl {
namespace {

using test::EngineFixture;

// Stands for a collider: on the object, but moves nothing.
class Inert : public Component {};
// Stands for a script that may move or hide its object.
class Script : public Component {};

MaterialPtr paint(const Color& c) {
  auto m = std::make_shared<Material>();
  m->color = c;
  return m;
}

class StaticMergeTest : public EngineFixture {
 protected:
  GameObject& piece(const std::string& name, Transform* parent, const Vec3& at, MeshPtr mesh,
                    MaterialPtr material) {
    GameObject& o = createObject(name, parent);
    o.transform().setLocalPosition(at);
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.material = std::move(material);
    return o;
  }
  StaticMergeOptions options() {
    StaticMergeOptions o;
    o.inert = [](const Component& c) { return dynamic_cast<const Inert*>(&c) != nullptr; };
    o.keep = [](const GameObject& g) { return g.compareTag("Pickup"); };
    return o;
  }
};

TEST_F(StaticMergeTest, JoinedPiecesDrawTheSameTrianglesAndTheRestIsLeftAlone) {
  GameObject& root = createObject("Level");
  root.transform().setPosition({5, 1, -3});
  root.transform().setRotation(Euler(0, 30, 0));
  Transform* r = &root.transform();
  MaterialPtr red = paint({0.9f, 0.2f, 0.1f, 1}), blue = paint({0.1f, 0.3f, 0.9f, 1});
  auto tex = std::make_shared<Texture>("t", 4, 4);
  auto tiled = std::make_shared<Material>();
  tiled->mainTexture = tex;
  tiled->textureScale = {0.5f, 0.25f};
  auto crowd = std::make_shared<Material>();
  crowd->vertexColors = true;
  crowd->color = {0.5f, 1, 1, 1};
  MeshPtr shirts = makeBox({1, 2, 1});
  shirts->colors.assign(shirts->vertices.size(), Color{0.2f, 0.8f, 0.4f, 1});
  auto glass = paint({1, 1, 1, 0.5f});
  glass->transparent = true;
  MeshPtr skid = makePlane();
  skid->dynamic = true;

  // Joinable, all in one cell of the root: turned, stretched, mirrored, nested, carrying an inert
  // component, textured, tinted by vertex colours.
  GameObject& a = piece("A", r, {21, 0, 22}, makeBox({1, 2, 3}), red);
  a.transform().setLocalRotation(Euler(10, 45, 0));
  a.transform().setLocalScale({2, 1, 0.5f});
  GameObject& b = piece("B", r, {18, 0, 20}, makeCylinder(0.5f, 2, 8), red);
  b.transform().setLocalScale({-1, 1, 1});
  piece("Child", &b.transform(), {0, 3, 0}, makeSphere(0.4f, 8, 6), blue);
  piece("Wall", r, {24, 0, 20}, makeBox({1, 1, 1}), blue).addComponent<Inert>();
  piece("Tile1", r, {20, 0, 26}, makeBox({2, 0.2f, 2}), tiled);
  piece("Tile2", r, {22, 0, 26}, makeWedge({2, 1, 2}), tiled);
  piece("Crowd1", r, {20, 0, 14}, shirts, crowd);
  piece("Crowd2", r, {22, 0, 14}, shirts, crowd);
  // Left alone: a script's object and what hangs below it, a hidden branch, a kept object, glass,
  // a dynamic mesh.
  GameObject& moving = piece("Moving", r, {20, 0, 29}, makeBox(), red);
  moving.addComponent<Script>();
  GameObject& rider = piece("Rider", &moving.transform(), {0, 1, 0}, makeBox(), red);
  GameObject& hidden = piece("Hidden", r, {20, 0, 11}, makeBox(), red);
  GameObject& shown = piece("Shown", &hidden.transform(), {0, 1, 0}, makeBox(), red);
  hidden.setActive(false);
  GameObject& pickup = piece("Pickup", r, {23, 0, 29}, makeBox(), red);
  pickup.setTag("Pickup");
  GameObject& window = piece("Window", r, {26, 0, 29}, makeBox(), glass);
  GameObject& marks = piece("Marks", r, {29, 0, 29}, skid, red);
  stepFrames(1);
  test::DrawnTriangles before = test::drawnTriangles(engine);
  size_t renderersBefore = engine.findObjectsOfType<MeshRenderer>().size();

  StaticMergeReport report = mergeStaticMeshes(engine, root, options());
  stepFrames(1);

  EXPECT_EQ(report.renderersJoined, 8);
  // Colours ride in the vertex colours: the plain and the vertex-coloured pieces share a batch,
  // the textured ones have their own.
  EXPECT_EQ(report.batches, 2);
  EXPECT_EQ(engine.findObjectsOfType<MeshRenderer>().size(), renderersBefore - 8 + 2);
  EXPECT_TRUE(test::sameTriangles(before, test::drawnTriangles(engine)));
  for (GameObject* o : {&moving, &rider, &shown, &pickup, &window, &marks})
    EXPECT_TRUE(o->getComponent<MeshRenderer>()) << o->name();
  EXPECT_FALSE(a.getComponent<MeshRenderer>());
  EXPECT_TRUE(find("Level/Wall")->getComponent<Inert>());  // only the look moved
  EXPECT_TRUE(find("Level/B/Child"));
}

TEST_F(StaticMergeTest, BatchesStayWithinTheirCellSoTheyCanBeCulled) {
  GameObject& root = createObject("Level");
  MaterialPtr grey = paint({0.5f, 0.5f, 0.5f, 1});
  // Two clusters 300 m apart, and a slab longer than a cell under the first.
  for (float x : {0.0f, 300.0f})
    for (float z : {0.0f, 4.0f, 8.0f})
      piece("Post", &root.transform(), {x, 0, z}, makeBox(), grey);
  piece("Slab", &root.transform(), {0, -1, 0}, makeBox({200, 1, 10}), grey);
  piece("Slab", &root.transform(), {0, -1, 20}, makeBox({200, 1, 10}), grey);
  stepFrames(1);
  StaticMergeOptions o;
  o.cellSize = 64;
  StaticMergeReport report = mergeStaticMeshes(engine, root, o);
  stepFrames(1);
  EXPECT_EQ(report.renderersJoined, 8);
  ASSERT_EQ(report.batches, 3);
  for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>()) {
    Vec3 size = r->mesh->boundsMax - r->mesh->boundsMin;
    bool slabs = size.x > 100;
    EXPECT_LT(slabs ? size.z : size.x, slabs ? 31.0f : 2.0f) << r->gameObject().name();
    EXPECT_EQ(r->mesh->triangles.size(), (slabs ? 2u : 3u) * 36u) << "three boxes, or two slabs";
  }
}

TEST_F(StaticMergeTest, WaterJoinsOnlyWithWater) {
  // A pond beside a slab of the same colour: joined, the pond would lose its water shading (or
  // the slab would ripple), whichever came first.
  GameObject& root = createObject("Level");
  MaterialPtr grey = paint({0.5f, 0.5f, 0.5f, 1});
  MaterialPtr water = paint({0.5f, 0.5f, 0.5f, 1});
  water->water = true;
  for (float z : {0.0f, 4.0f}) {
    piece("Slab", &root.transform(), {0, 0, z}, makeBox(), grey);
    piece("Pond", &root.transform(), {3, 0, z}, makeBox(), water);
  }
  stepFrames(1);
  StaticMergeReport report = mergeStaticMeshes(engine, root, options());
  stepFrames(1);
  ASSERT_EQ(report.batches, 2);
  for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>()) {
    const bool pond = r->mesh->boundsMin.x > 1.0f;
    EXPECT_EQ(r->material->water, pond) << "a batch of slabs and ponds together";
  }
}

TEST_F(StaticMergeTest, FarMeshesJoinIntoTheBatchesFarMesh) {
  GameObject& root = createObject("Level");
  MeshPtr fine = makeSphere(1, 16, 10), coarse = makeSphere(1, 8, 6);
  auto green = paint({0.2f, 0.6f, 0.2f, 1});
  for (float x : {10.0f, 14.0f})
    piece("Crown", &root.transform(), {x, 0, 10}, fine, green)
        .getComponent<MeshRenderer>()
        ->farMesh = coarse;
  piece("Box", &root.transform(), {12, 0, 10}, makeBox(), green);
  for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>())
    r->farDistance = r->farMesh ? 150.0f : 0.0f;
  stepFrames(1);
  ASSERT_EQ(mergeStaticMeshes(engine, root).batches, 1);
  stepFrames(1);
  std::vector<MeshRenderer*> left = engine.findObjectsOfType<MeshRenderer>();
  ASSERT_EQ(left.size(), 1u);
  ASSERT_TRUE(left[0]->farMesh);
  EXPECT_FLOAT_EQ(left[0]->farDistance, 150.0f);
  size_t box = makeBox()->triangles.size();
  EXPECT_EQ(left[0]->mesh->triangles.size(), 2 * fine->triangles.size() + box);
  EXPECT_EQ(left[0]->farMesh->triangles.size(), 2 * coarse->triangles.size() + box);
}

TEST_F(StaticMergeTest, AFenceRoundTheLevelIsCutAlongTheCells) {
  GameObject& root = createObject("Level");
  // One mesh of posts from x -300 to 300, as a level's boundary fence is built.
  MeshPtr post = makeBox({0.2f, 1, 0.2f});
  std::vector<MeshPiece> posts;
  for (float x = -300; x <= 300; x += 3)
    posts.push_back({post.get(), glm::translate(Mat4(1), Vec3(x, 0, 5))});
  piece("Fence", &root.transform(), {0, 0, 0}, joinMeshes(posts), paint({0.8f, 0.1f, 0.1f, 1}));
  stepFrames(1);
  test::DrawnTriangles before = test::drawnTriangles(engine);

  StaticMergeOptions o;
  o.cellSize = 64;
  StaticMergeReport report = mergeStaticMeshes(engine, root, o);
  stepFrames(1);
  EXPECT_EQ(report.renderersJoined, 1);
  EXPECT_EQ(report.batches, 10);  // cells -5 to 4 along x
  EXPECT_TRUE(test::sameTriangles(before, test::drawnTriangles(engine)));
  for (MeshRenderer* r : engine.findObjectsOfType<MeshRenderer>())
    EXPECT_LT(r->mesh->boundsMax.x - r->mesh->boundsMin.x, 64.5f);
}

TEST(MeshJoinTest, TintsMultiplyVertexColoursOnlyWhereTheMaterialReadThem) {
  MeshPtr box = makeBox();
  box->colors.assign(box->vertices.size(), Color{0.5f, 0.5f, 0.5f, 1});
  MeshPtr joined = joinMeshes({{box.get(), Mat4(1), {1, 0, 0, 1}, true},
                               {box.get(), Mat4(1), {0, 1, 0, 1}, false},
                               {nullptr, Mat4(1), {}, true}});
  ASSERT_EQ(joined->vertices.size(), 2 * box->vertices.size());
  EXPECT_EQ(joined->colors.front(), (Color{0.5f, 0, 0, 1}));
  EXPECT_EQ(joined->colors.back(), (Color{0, 1, 0, 1}));
  // Triangles that point past their mesh are dropped, the rest shift to their piece's vertices.
  Mesh broken = *box;
  broken.triangles.insert(broken.triangles.end(), {0, 1, 999});
  joined = joinMeshes({{box.get(), Mat4(1)}, {&broken, Mat4(1)}});
  EXPECT_EQ(joined->triangles.size(), 2 * box->triangles.size());
  EXPECT_EQ(joined->triangles.back(), box->triangles.back() + box->vertices.size());
}

}  // namespace
}  // namespace dl
