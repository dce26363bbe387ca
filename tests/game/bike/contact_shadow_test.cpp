// The dark blob under the bike: on the ground under its wheels, fading and spreading with height.
#include "game/bike/contact_shadow.h"
#include "bike_fixture.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace game::test {
namespace {

class ContactShadowTest : public BikeFixture {
 protected:
  dl::MeshRenderer& blob() {
    dl::GameObject* o = find("BikeShadow", true);
    EXPECT_NE(o, nullptr);
    return *o->getComponent<dl::MeshRenderer>();
  }
  float alpha() { return blob().material->color.a; }
  float height() { return bike().transform().position().y; }
};

TEST_F(ContactShadowTest, LiesUnderTheBikeOnTheGroundAndFadesInTheAir) {
  makeBike();
  ride(1.0);
  const dl::Vec3 bikeAt = bike().transform().position();
  const dl::Vec3 at = blob().transform().position();
  ASSERT_TRUE(blob().enabled());
  EXPECT_NEAR(at.x, bikeAt.x, 0.3f);
  EXPECT_NEAR(at.z, bikeAt.z, 0.6f);
  EXPECT_NEAR(at.y, 0.03f, 0.05f);              // just over the street's top
  EXPECT_GT(blob().transform().up().y, 0.99f);  // lies flat
  const float groundAlpha = alpha();
  const float groundWidth = blob().transform().localScale().x;
  EXPECT_GT(groundAlpha, 0.1f);
  EXPECT_FALSE(blob().castShadows);

  body().setVelocity(dl::Vec3(0, 14.0f, 0));  // thrown up, about 10 m at the top
  steps(10);
  ASSERT_GT(height(), 1.5f);
  ASSERT_TRUE(blob().enabled());
  EXPECT_LT(alpha(), groundAlpha);
  EXPECT_GT(blob().transform().localScale().x, groundWidth);
  EXPECT_NEAR(blob().transform().position().y, 0.03f, 0.05f);  // still on the street below

  body().setVelocity(dl::Vec3(0, 30.0f, 0));
  for (int i = 0; i < 100 && height() < 7.0f; ++i)
    steps(1);
  ASSERT_GT(height(), 7.0f);
  EXPECT_FALSE(blob().enabled());  // too high to leave a mark

  ride(3.0, [&] { return bike().wheels[0].collider->isGrounded(); });
  steps(2);
  EXPECT_TRUE(blob().enabled());
}

}  // namespace
}  // namespace game::test
