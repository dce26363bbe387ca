/*
 * Puts buttons, hold pads and sliders on a canvas, feeds mouse and touch states at window
 * positions, and checks which control reacts and how often. Tests mostly go through the tap and
 * pointer helpers, and set the input directly and call step where several changes must share one
 * frame or a finger is meant. Outcomes are read from click counters, a journal of press and
 * release events, or slider values. hitTest and raycast are also asked directly, to separate the
 * control that would take a press from the picture that is in front.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "ui_fixture.h"

namespace dl {
namespace {

using test::Placement;

// Centred and 400 by 200, so on the 1920x1080 canvas it covers x 760..1160 and y 440..640. kMiddle
// lies inside that and kOutside does not, which the tests below rely on.
const Placement kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}};
constexpr Vec2 kMiddle{960, 540};
constexpr Vec2 kOutside{100, 100};

struct Pointer : test::UiFixture {};

TEST_F(Pointer, TopmostOfOverlappingButtonsWinsAndInactiveOnesStepAside) {
  GameObject& root = canvas();
  int under = 0, over = 0;
  button("Under", root, kCentre, &under);
  Button& top = button("Over", root, kCentre, &over);  // a later sibling lies on top

  tap(kMiddle);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);

  // An inactive object drops out of hit testing entirely, picture included, so the button beneath
  // becomes reachable without any change to itself.
  top.gameObject().setActive(false);
  EXPECT_EQ(ui.hitTest(kMiddle), find("Canvas/Under"));
  tap(kMiddle);
  EXPECT_EQ(under, 1);

  // A disabled button component takes no part either (its picture still blocks, though).
  top.gameObject().setActive(true);
  top.setEnabled(false);
  EXPECT_EQ(ui.hitTest(kMiddle), nullptr);
  // Two things kept Under out of reach: the Over button and its picture. The button is already
  // disabled, so once the picture stops blocking, the search goes through to Under.
  top.gameObject().getComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ui.hitTest(kMiddle), find("Canvas/Under"));
}

TEST_F(Pointer, CanvasSortingOrderBeatsCreationOrder) {
  GameObject& high = canvas("High", 5);
  GameObject& low = canvas("Low", 0);  // made later, but sorted below
  int highClicks = 0, lowClicks = 0;
  button("B", high, kCentre, &highClicks);
  button("B", low, kCentre, &lowClicks);
  tap(kMiddle);
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 0);
  // Moves High from 5 to -1, below Low's 0. The next tap must already follow the new order, so an
  // order remembered from the first tap would fail here.
  high.getComponent<Canvas>()->sortingOrder = -1;
  tap(kMiddle);
  EXPECT_EQ(lowClicks, 1);
}

TEST_F(Pointer, PicturesBlockUnlessTheyLetThePointerThrough) {
  GameObject& root = canvas();
  int clicks = 0;
  button("Button", root, kCentre, &clicks);
  // Anchors from 0 to 1 with no size offset fill the whole canvas, and being a later sibling of
  // the button it lies in front of it.
  GameObject& cover = element("Cover", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Image& dim = cover.addComponent<Image>();  // a modal's dimmed backdrop

  tap(kMiddle);
  EXPECT_EQ(clicks, 0);
  // raycast reports the front picture even though it has no control on it. That is how a plain
  // image can absorb a tap.
  EXPECT_EQ(ui.raycast(kMiddle), &cover);

  dim.raycastTarget = false;
  tap(kMiddle);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, ButtonChildrenPassThePressToTheButton) {
  GameObject& root = canvas();
  int clicks = 0;
  Button& b = button("Button", root, kCentre, &clicks);
  GameObject& icon =
      element("Icon", b.gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
  icon.addComponent<Image>();
  // The two queries differ here: raycast names the icon, the picture in front, while hitTest names
  // the button above it in the hierarchy, which is what receives the press.
  EXPECT_EQ(ui.raycast(kMiddle), &icon);
  EXPECT_EQ(ui.hitTest(kMiddle), &b.gameObject());
  tap(kMiddle);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, DerivedControlsWorkLikeTheirBase) {
  // Neither type adds anything. They exist to show that finding controls and pictures accepts
  // derived classes, where a comparison of exact types would miss them.
  struct PlayButton : Button {};
  struct Backdrop : Image {};
  GameObject& root = canvas();
  GameObject& play = element("Play", root, kCentre);
  play.addComponent<Backdrop>();
  int clicks = 0;
  play.addComponent<PlayButton>().onClick = [&] { ++clicks; };
  tap(kMiddle);
  EXPECT_EQ(clicks, 1);
  // The one quad is the Backdrop, drawn as any Image is. The canvas and the button component add
  // none of their own.
  EXPECT_EQ(ui.buildBatch(1920, 1080).quadCount(), 1u);
}

// Where the pointer goes down and where it comes up decide a click.
struct ClickCase {
  const char* name;
  // Window pixels. For the first case kMiddle + (100, 50) is (1060, 590), still within the
  // button's 760..1160 by 440..640, so moving while pressed does not spoil the click.
  Vec2 down, up;
  int clicks;
};

TEST_F(Pointer, ButtonClicksOnlyWhenPressedAndReleasedOverIt) {
  GameObject& root = canvas();
  int clicks = 0;
  button("Button", root, kCentre, &clicks);
  const ClickCase cases[] = {
      {"inside, inside", kMiddle, kMiddle + Vec2(100, 50), 1},
      {"inside, outside", kMiddle, kOutside, 0},
      {"outside, inside", kOutside, kMiddle, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one button and one counter, so each has to start from zero.
    clicks = 0;
    pointer(c.down, true);
    pointer(c.up, true);  // dragged there, still held
    // Still zero even when the pointer went down on the button and stayed there: the click belongs
    // to the release, not to the press.
    EXPECT_EQ(clicks, 0);
    pointer(c.up, false);
    EXPECT_EQ(clicks, c.clicks);
  }

  // Out and back in before the release still counts.
  clicks = 0;
  pointer(kMiddle, true);
  pointer(kOutside, true);
  pointer(kMiddle, true);
  pointer(kMiddle, false);
  EXPECT_EQ(clicks, 1);

  // A tap that went down and up between two frames is one click.
  clicks = 0;
  // Sets the input directly so that both changes arrive before a single step. Looking only at the
  // final state would show a pointer that is up and lose the tap.
  input().setPointer(kMiddle, true);
  input().setPointer(kMiddle, false);
  step(test::kFrame);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointer, NonInteractableButtonIgnoresAndSwallowsClicks) {
  GameObject& root = canvas();
  int under = 0, clicks = 0;
  button("Under", root, kCentre, &under);
  Button& b = button("Button", root, kCentre, &clicks);
  b.interactable = false;
  tap(kMiddle);
  // Calling click() from code is refused as well, so interactable guards the handler and not just
  // the pointer path.
  b.click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(under, 0);
  // The button in front hides Under although it cannot be used itself, so the answer is nothing
  // rather than the next button down.
  EXPECT_EQ(ui.hitTest(kMiddle), nullptr);

  // Made non-interactable while pressed: the release does nothing.
  b.interactable = true;
  pointer(kMiddle, true);
  // The press was accepted while the button was usable, so interactable has to be looked at again
  // on release.
  b.interactable = false;
  pointer(kMiddle, false);
  EXPECT_EQ(clicks, 0);
}

TEST_F(Pointer, ClickHandlerMayDestroyItsOwnButton) {
  GameObject& root = canvas();
  int clicks = 0;
  Button& b = button("Button", root, kCentre, &clicks);
  // Clearing onClick replaces the very callable that is running, and the next statement still
  // reads the captured b. Whoever invokes the handler must therefore keep the callable alive until
  // it returns, and must not touch the button afterwards.
  b.onClick = [&] {
    ++clicks;
    b.onClick = nullptr;  // rewired from inside its own call
    destroy(b.gameObject());
  };
  tap(kMiddle);
  // A further frame passes before the object is looked up, so the test does not depend on
  // destruction being immediate.
  step(test::kFrame);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(find("Canvas/Button"), nullptr);
  tap(kMiddle);
  EXPECT_EQ(clicks, 1);
}

// Keeps press and release in one list so that their order can be checked as well as their number.
// attach captures this, so the journal must stay at the same address for as long as the control
// may call back.
struct HoldJournal {
  std::vector<std::string> events;
  void attach(HoldControl& h) {
    h.onPress = [this] { events.push_back("press"); };
    h.onRelease = [this] { events.push_back("release"); };
  }
};

TEST_F(Pointer, HoldControlReportsPressAndReleaseOnce) {
  GameObject& root = canvas();
  GameObject& pedal = element("Pedal", root, kCentre);
  pedal.addComponent<Image>();
  auto& hold = pedal.addComponent<HoldControl>();
  HoldJournal j;
  j.attach(hold);

  pointer(kMiddle, true);
  EXPECT_TRUE(hold.held());
  // Reporting the same held state again is not a new press, so the journal must still have a
  // single entry.
  pointer(kMiddle, true);
  EXPECT_EQ(j.events, (std::vector<std::string>{"press"}));
  pointer(kMiddle, false);
  EXPECT_FALSE(hold.held());
  EXPECT_EQ(j.events, (std::vector<std::string>{"press", "release"}));

  // A press that starts elsewhere does not reach it.
  pointer(kOutside, true);
  // This pointer went down on empty canvas, so dragging it onto the pad does nothing. One that
  // first went down on a pad may slide onto another, as a later test shows.
  pointer(kMiddle, true);
  pointer(kMiddle, false);
  EXPECT_EQ(j.events.size(), 2u);
}

TEST_F(Pointer, FingersHoldTwoPadsAtOnceAndAPadUntilItsLastFingerLifts) {
  GameObject& root = canvas();
  // The pads are centred on x 460 and 1460 and are 300 wide, covering 310..610 and 1310..1610.
  // They never overlap, so each touch point belongs to one pad.
  const Placement left{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-500, 0}, {300, 300}};
  const Placement right{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 0}, {300, 300}};
  GameObject& steer = element("Steer", root, left);
  steer.addComponent<Image>();
  auto& steerPad = steer.addComponent<HoldControl>();
  GameObject& gas = element("Gas", root, right);
  gas.addComponent<Image>();
  auto& gasPad = gas.addComponent<HoldControl>();
  const Vec2 onSteer{460, 540}, onGas{1460, 540};

  input().setTouch(1, onGas, true);  // throttle with one thumb...
  step(test::kFrame);
  input().setTouch(2, onSteer, true);  // ...and steering with the other
  step(test::kFrame);
  EXPECT_TRUE(gasPad.held());
  EXPECT_TRUE(steerPad.held());
  input().setPointer(onSteer, false);  // the mouse does not let go of a finger's pad
  step(test::kFrame);
  EXPECT_TRUE(steerPad.held());

  input().setTouch(3, onGas, true);  // a second finger on the same pad
  step(test::kFrame);
  // Finger 1 began the press and lifts first while finger 3 remains. The pad has to follow the
  // fingers still on it, not the one that started it.
  input().setTouch(1, onGas, false);
  step(test::kFrame);
  EXPECT_TRUE(gasPad.held()) << "another finger is still on it";
  // Both fingers lift before one step, so a single frame has to release two different pads.
  input().setTouch(3, onGas, false);
  input().setTouch(2, onSteer, false);
  step(test::kFrame);
  EXPECT_FALSE(gasPad.held());
  EXPECT_FALSE(steerPad.held());
}

TEST_F(Pointer, APointerSlidingOffAPadLetsGoAndOntoANeighbourPressesIt) {
  GameObject& root = canvas();
  // The brake covers x 660..960 and the gas 960..1260, so they meet without a gap. Both span y
  // 390..690, which leaves the point at y 900 below them.
  const Placement left{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 0}, {300, 300}};
  const Placement right{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {300, 300}};
  GameObject& brake = element("Brake", root, left);
  brake.addComponent<Image>();
  auto& brakePad = brake.addComponent<HoldControl>();
  GameObject& gas = element("Gas", root, right);
  gas.addComponent<Image>();
  auto& gasPad = gas.addComponent<HoldControl>();
  HoldJournal b, g;
  b.attach(brakePad);
  g.attach(gasPad);
  const Vec2 onBrake{860, 540}, onGas{1060, 540}, between{960, 900};

  // Runs the same sequence with the mouse and then with finger 7. The pads are reused, so the
  // first pass must end with both released; only the journals are cleared.
  for (bool finger : {false, true}) {
    auto at = [&](Vec2 px, bool held) {
      finger ? input().setTouch(7, px, held) : input().setPointer(px, held);
      step(test::kFrame);
    };
    b.events.clear();
    g.events.clear();
    at(onGas, true);
    at(onBrake, true);  // the player means to brake now
    EXPECT_FALSE(gasPad.held());
    EXPECT_TRUE(brakePad.held());
    // Leaving into empty space releases the brake but does not end the gesture: the pointer is
    // still down and can press the gas when it gets there.
    at(between, true);  // off both
    EXPECT_FALSE(brakePad.held());
    at(onGas, true);  // and back onto the gas
    EXPECT_TRUE(gasPad.held());
    at(onGas, false);
    EXPECT_FALSE(gasPad.held());
    EXPECT_EQ(g.events, (std::vector<std::string>{"press", "release", "press", "release"}));
    EXPECT_EQ(b.events, (std::vector<std::string>{"press", "release"}));
  }
}

TEST_F(Pointer, HoldControlReleasesWhenDeactivatedWhileHeld) {
  GameObject& root = canvas();
  GameObject& group = element("Controls", root, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  GameObject& pedal = element("Pedal", group, kCentre);
  pedal.addComponent<Image>();
  auto& hold = pedal.addComponent<HoldControl>();
  HoldJournal j;
  j.attach(hold);

  pointer(kMiddle, true);
  group.setActive(false);  // the whole control panel is hidden mid-press
  // Checked with no step in between, so hiding a parent has to release the pad at once rather than
  // on the next frame.
  EXPECT_FALSE(hold.held());
  EXPECT_EQ(j.events, (std::vector<std::string>{"press", "release"}));
  pointer(kMiddle, true);

  // Shown again under the finger that is still down: not pressed until a new press.
  group.setActive(true);
  pointer(kMiddle, true);
  pointer(kMiddle, false);
  EXPECT_FALSE(hold.held());
  EXPECT_EQ(j.events.size(), 2u);
  tap(kMiddle);
  EXPECT_EQ(j.events, (std::vector<std::string>{"press", "release", "press", "release"}));

  // Destroyed with its object (a scene change), it lets go without calling into a world that
  // is going away.
  pointer(kMiddle, true);
  // Unlike hiding, destruction must not call onRelease. From here only the journal is examined,
  // since hold refers to a component that is going away.
  destroy(pedal);
  pointer(kMiddle, true);
  pointer(kMiddle, false);
  // Four events from the two earlier presses and releases, plus the press just made. A release
  // reported on destruction would make six.
  EXPECT_EQ(j.events.size(), 5u);
  EXPECT_EQ(j.events.back(), "press");
}

TEST_F(Pointer, SliderFollowsTheDragAndNotifiesOnChangeOnly) {
  GameObject& root = canvas();
  GameObject& track =
      element("Volume", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
  track.addComponent<Image>();
  auto& slider = track.addComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  GameObject& fill = element("Fill", track, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
  GameObject& handle = element("Handle", track, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0}});
  slider.fillRect = fill.getComponent<RectTransform>();
  slider.handleRect = handle.getComponent<RectTransform>();
  std::vector<float> seen;
  slider.onValueChanged = [&](float v) { seen.push_back(v); };

  // The track spans x 760..1160 on screen.
  pointer({860, 540}, true);  // a quarter across
  // The pointer is 100 of 400 pixels along, a quarter of the range 0..10. A slider takes its value
  // on the press itself, without waiting for movement or release.
  EXPECT_NEAR(slider.value(), 2.5f, 1e-4f);
  pointer({1060, 550}, true);  // three quarters, a little off the track: still following
  EXPECT_NEAR(slider.value(), 7.5f, 1e-4f);
  pointer({1060, 550}, true);  // held still
  pointer({1500, 540}, true);  // past the end
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  pointer({1500, 540}, false);
  // Five reports were made but only three changed the value: 2.5, 7.5 and 10. Holding still and
  // letting go at the end add no notification.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 2.5f, 1e-4f);
  EXPECT_NEAR(seen[1], 7.5f, 1e-4f);
  EXPECT_FLOAT_EQ(seen[2], 10.0f);

  // Once released it no longer follows.
  pointer({860, 540}, false);
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);

  // The fill and handle show the value.
  slider.setValue(2.5f);
  // A quarter of the 400 pixel track is 100, so the fill runs from 760 to 860 and the 20 wide
  // handle is centred on 860, starting at 850.
  EXPECT_RECT_NEAR(ui.rectOf(fill), (UiRect{{760, 520}, {100, 40}}), 1e-3f);
  EXPECT_RECT_NEAR(ui.rectOf(handle), (UiRect{{850, 520}, {20, 40}}), 1e-3f);
}

TEST_F(Pointer, SliderValueClampsAndSameValueIsSilent) {
  GameObject& root = canvas();
  auto& slider = element("S", root).addComponent<Slider>();
  slider.minValue = -1;
  slider.maxValue = 1;
  int notes = 0;
  float last = 0;
  slider.onValueChanged = [&](float v) { ++notes, last = v; };
  slider.setValue(0.0f);  // already 0
  EXPECT_EQ(notes, 0);
  // Clamped to the maximum of 1 before it is stored, and the handler is given the clamped value
  // rather than the 5 asked for.
  slider.setValue(5.0f);
  EXPECT_EQ(slider.value(), 1.0f);
  EXPECT_EQ(last, 1.0f);
  slider.setValue(3.0f);  // clamps to the same value: nothing to tell
  EXPECT_EQ(notes, 1);
  slider.setValue(-9.0f);
  EXPECT_EQ(slider.value(), -1.0f);
  EXPECT_EQ(notes, 2);
  // The value changes from -1 to 0.5, yet the count stays at 2. This suits code that updates the
  // slider itself and must not trigger its own handler.
  slider.setValueWithoutNotify(0.5f);
  EXPECT_EQ(slider.value(), 0.5f);
  EXPECT_EQ(notes, 2);
}

TEST_F(Pointer, ClickAtDrivesEachKindOfControl) {
  GameObject& root = canvas();
  int clicks = 0;
  Button& b = button("Play", root, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {200, 100}}, &clicks);
  GameObject& pedal = element("Pedal", root, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {200, 100}});
  pedal.addComponent<Image>();
  HoldJournal j;
  j.attach(pedal.addComponent<HoldControl>());
  GameObject& track = element("Track", root, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {400, 40}});
  // No picture is added to this track, yet clickAt reaches it below, so a slider can be hit
  // without an Image.
  auto& slider = track.addComponent<Slider>();

  EXPECT_EQ(ui.clickAt(ui.rectOf(b.gameObject()).center()), &b.gameObject());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ui.clickAt(ui.rectOf(pedal).center()), &pedal);
  // One clickAt call delivers both halves of the press, so a hold control is not left held
  // afterwards.
  EXPECT_EQ(j.events, (std::vector<std::string>{"press", "release"}));
  UiRect t = ui.rectOf(track);
  // Lands 320 pixels along the 400 pixel track. The slider's range is left at its default, where
  // that position gives 0.8.
  EXPECT_EQ(ui.clickAt(t.min + Vec2(t.size.x * 0.8f, 10)), &track);
  EXPECT_NEAR(slider.value(), 0.8f, 1e-4f);
  // The controls sit at the left, right and bottom edges, so the middle of the canvas has nothing
  // to click.
  EXPECT_EQ(ui.clickAt(kMiddle), nullptr);
}

}  // namespace
}  // namespace dl
