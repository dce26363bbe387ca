// A real level's still pieces joined for drawing: every triangle stays, fewer renderers
// draw it, and the pieces the ride moves, hides or looks up keep their own.
#include "game/level/level_static_merge.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/physics/collider.h"
#include "game/level/level_folder.h"
#include "game/level/level_parser.h"
#include "game/level/texture_off_set.h"
#include "support/drawn_triangles.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

class LevelStaticMergeTest : public dl::test::EngineFixture {
 protected:
  BuiltLevel build(const std::string& name) {
    LevelResult r = parseLevel(defaultLevelFolder() / name);
    EXPECT_TRUE(r.level);
    level_ = r.level.value_or(LevelFile{});
    BuiltLevel b = buildLevel(engine, level_);
    b.root->setActive(true);
    stepFrames(1);
    // Still pictures: scrolling banners would move their texture between the two looks.
    for (TextureOffSet* t : engine.findObjectsOfType<TextureOffSet>())
      t->setEnabled(false);
    return b;
  }
  // Renderers on, or below, an object with a component that is neither a look nor a collider.
  std::set<dl::MeshRenderer*> underScripts() {
    std::set<dl::MeshRenderer*> out;
    for (dl::MeshRenderer* r : engine.findObjectsOfType<dl::MeshRenderer>())
      for (dl::Transform* t = &r->transform(); t && t->parent(); t = t->parent())
        for (const auto& c : t->gameObject().components())
          if (!dynamic_cast<dl::MeshRenderer*>(c.get()) && !dynamic_cast<dl::Collider*>(c.get()))
            out.insert(r);
    return out;
  }
  LevelFile level_;
};

TEST_F(LevelStaticMergeTest, EveryLevelKindDrawsTheSameWithFewerRenderers) {
  for (const char* name : {"race_1.json", "mega_2.json", "pro_1.json"}) {
    SCOPED_TRACE(name);
    BuiltLevel b = build(name);
    dl::test::DrawnTriangles before = dl::test::drawnTriangles(engine);
    size_t renderers = engine.findObjectsOfType<dl::MeshRenderer>().size();
    std::set<dl::MeshRenderer*> scripted = underScripts();
    ASSERT_FALSE(scripted.empty());  // pickups, checkpoints, props, doors: the test needs some

    // Looked at at once: the batches draw from the moment they are made, the joined renderers
    // are off, and nothing else has moved.
    dl::StaticMergeReport report = mergeLevelStatics(engine, b);
    EXPECT_TRUE(dl::test::sameTriangles(before, dl::test::drawnTriangles(engine)));
    stepFrames(1);

    size_t after = engine.findObjectsOfType<dl::MeshRenderer>().size();
    EXPECT_LT(after * 3, renderers * 2) << renderers << " renderers before, " << after << " after";
    EXPECT_EQ(renderers - after, static_cast<size_t>(report.renderersJoined - report.batches));
    std::set<dl::MeshRenderer*> stillScripted = underScripts();
    for (dl::MeshRenderer* r : scripted)
      EXPECT_TRUE(stillScripted.count(r)) << r->gameObject().name() << " lost its own look";
    destroy(*b.root);
    stepFrames(1);
  }
}

}  // namespace
}  // namespace game
