// The stunt message shows fully for a moment, fades out in real time (also while the stunt view
// slows the game), and starts again at full strength each time it is shown.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"
#include "game/frontend/stunt_message_fade.h"
#include "support/engine_fixture.h"

namespace game {
namespace {

class StuntMessageFadeTest : public dl::test::EngineFixture {};

TEST_F(StuntMessageFadeTest, FadesOutInRealTimeAndRestartsWhenShownAgain) {
  for (float timeScale : {1.0f, 0.4f}) {
    SCOPED_TRACE(timeScale);
    time().setTimeScale(timeScale);
    dl::GameObject& message = createObject("StuntMessage");
    auto& picture = message.addComponent<dl::Image>();
    auto& word = message.addComponent<dl::Text>();
    auto& fade = message.addComponent<StuntMessageFade>();
    fade.picture = picture;
    fade.word = word;
    stepFrames(1);
    EXPECT_FLOAT_EQ(picture.color.a, 1.0f);
    stepRealSeconds(1.0);
    EXPECT_FLOAT_EQ(word.color.a, 1.0f);
    stepRealSeconds(0.6);  // half way through the fade
    EXPECT_GT(picture.color.a, 0.3f);
    EXPECT_LT(picture.color.a, 0.7f);
    stepRealSeconds(0.5);
    EXPECT_FLOAT_EQ(picture.color.a, 0.0f);
    EXPECT_FLOAT_EQ(word.color.a, 0.0f);

    message.setActive(false);  // the next stunt shows it again
    message.setActive(true);
    stepFrames(1);
    EXPECT_FLOAT_EQ(picture.color.a, 1.0f);
    EXPECT_FLOAT_EQ(word.color.a, 1.0f);
  }
}

}  // namespace
}  // namespace game
