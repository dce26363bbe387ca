// Moving between controls with keys: which control a direction reaches, what Enter does, and that
// a dialog's cover keeps the focus inside the dialog.
#include "engine/core/engine.h"
#include "ui_fixture.h"

namespace dl::test {
namespace {

class Focus : public UiFixture {
 protected:
  // Three buttons in a row and one below the middle, on a canvas that navigates by keys.
  void SetUp() override {
    GameObject& c = canvas();
    // Key navigation is switched on per canvas; the last test clears this flag again and expects
    // keys to do nothing.
    c.getComponent<Canvas>()->keyboardNavigation = true;
    root_ = &c;
    left = &button("Left", c, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-400, 0}, {200, 100}},
                   &clicks[0]);
    middle = &button("Middle", c, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}},
                     &clicks[1]);
    right = &button("Right", c, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 0}, {200, 100}},
                    &clicks[2]);
    below = &button("Below", c, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {200, 100}},
                    &clicks[3]);
    stepFrames(1);
  }
  // The key is down for one step and up for the next, so pressing the same key twice in a row
  // arrives as two separate presses.
  void press(Key k) {
    engine.input().pressKey(k);
    engine.step(kFrame);
    engine.input().releaseKey(k);
    engine.step(kFrame);
  }
  Component* focused() { return ui.focus().focused(); }

  GameObject* root_ = nullptr;
  Button *left = nullptr, *middle = nullptr, *right = nullptr, *below = nullptr;
  // Indexed in creation order: left, middle, right, below.
  int clicks[4] = {0, 0, 0, 0};
};

TEST_F(Focus, OfControlsOfAboutOneSizeTheFirstIsTheMainAction) {
  // The right one a hair larger than the middle one, as a card rising in is for a moment.
  right->gameObject().getComponent<RectTransform>()->sizeDelta = {301, 150};
  press(Key::DownArrow);
  EXPECT_EQ(focused(), middle);
}

TEST_F(Focus, FirstKeyShowsTheMainActionThenArrowsMoveAndEnterPresses) {
  press(Key::RightArrow);
  EXPECT_EQ(focused(), middle) << "the largest control comes first";
  // The first key only brings up the focus; Middle wins with 300x150 against 200x100 for the
  // others, and nothing is clicked.
  EXPECT_EQ(clicks[1], 0);
  press(Key::RightArrow);
  EXPECT_EQ(focused(), right) << (focused() ? focused()->gameObject().name() : "none");
  press(Key::RightArrow);
  EXPECT_EQ(focused(), right) << "nothing further that way: the focus stays";
  // Left returns from Right to Middle, and Down then reaches Below, placed 300 units lower, as
  // positive y points up.
  press(Key::LeftArrow);
  press(Key::DownArrow);
  EXPECT_EQ(focused(), below);
  press(Key::Return);
  EXPECT_EQ(clicks[3], 1);
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);
}

TEST_F(Focus, ADialogCoverKeepsTheFocusInTheDialog) {
  GameObject& cover = element("Cover", *root_, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  cover.addComponent<Image>().color = {0, 0, 0, 0.5f};
  int yes = 0;
  // Ok sits 200 above the centre, so Middle and Below both lie further down. The first Down merely
  // gives Ok the focus; the second would leave the dialog if the cover did not hold it in.
  Button& ok =
      button("Ok", cover, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {150, 80}}, &yes);
  stepFrames(1);
  press(Key::DownArrow);
  EXPECT_EQ(focused(), &ok);
  press(Key::DownArrow);
  EXPECT_EQ(focused(), &ok) << "the buttons under the cover cannot be reached";
  press(Key::Return);
  EXPECT_EQ(yes, 1);
}

TEST_F(Focus, CanvasesThatTurnItOffAreLeftAlone) {
  root_->getComponent<Canvas>()->keyboardNavigation = false;
  press(Key::RightArrow);
  press(Key::Return);
  EXPECT_EQ(focused(), nullptr);
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2] + clicks[3], 0);
}

// The nearest control in the pressed direction, judged on the real menu's shapes: a wide main
// button with two smaller ones just below it, a row of small ones at the bottom, and arrows on
// the screen's sides with a large action in the bottom corner.
class FocusDirections : public UiFixture {
 protected:
  Button& at(const char* name, Vec2 position, Vec2 size) {
    return button(name, *canvas_, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size},
                  &clicks_);
  }
  Component* afterPressing(Button& from, Key key) {
    ui.focus().focus(&from);
    engine.input().pressKey(key);
    engine.step(kFrame);
    engine.input().releaseKey(key);
    engine.step(kFrame);
    return ui.focus().focused();
  }
  GameObject* canvas_ = &canvas();
  int clicks_ = 0;
};

TEST_F(FocusDirections, TheNearestControlThatWayWinsAndOneInLineBeatsOneOffToTheSide) {
  Button& play = at("Play", {0, 60}, {560, 170});
  Button& settings = at("Settings", {-230, -150}, {420, 110});
  Button& store = at("Store", {230, -150}, {420, 110});
  Button& more = at("MoreGames", {0, -490}, {340, 90});
  Button& left = at("Left", {-845, 60}, {150, 200});
  Button& right = at("Right", {845, 60}, {150, 200});
  Button& ride = at("Ride", {720, -430}, {420, 140});
  stepFrames(1);
  struct Case {
    Button& from;
    Key key;
    Button& to;
  } cases[] = {
      {play, Key::DownArrow, settings},  // not the row far below, straight under it
      {settings, Key::RightArrow, store}, {store, Key::DownArrow, more},
      {more, Key::UpArrow, settings},     {left, Key::RightArrow, play},
      {play, Key::RightArrow, right},  // in line, though the big corner action is nearer
      {ride, Key::UpArrow, right},        {ride, Key::LeftArrow, more},
      {play, Key::S, settings},  // WASD as the arrows
  };
  for (const Case& c : cases) {
    Component* got = afterPressing(c.from, c.key);
    EXPECT_EQ(got, &c.to) << c.from.gameObject().name() << " " << keyName(c.key) << " reached "
                          << (got ? got->gameObject().name() : "nothing");
  }
  EXPECT_EQ(clicks_, 0);
}

TEST_F(Focus, EscapePressesTheReachableBackButtonAndTakesThePress) {
  GameObject& cover = element("Cover", *root_, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  cover.addComponent<Image>().color = {0, 0, 0, 0.5f};
  int yes = 0, no = 0;
  button("Yes", cover, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {150, 80}}, &yes);
  Button& skip =
      button("No", cover, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {150, 80}}, &no);
  skip.isCancel = true;
  below->isCancel = true;  // under the cover: out of reach
  bool seenAfter = true;
  struct Probe : Component {
    bool* seen;
    void frameStep() override { *seen = engine().input().keyDown(Key::Escape); }
  };
  engine.createObject("Probe").addComponent<Probe>().seen = &seenAfter;
  stepFrames(1);
  press(Key::Escape);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes + clicks[3], 0);
  cover.setActive(false);
  engine.input().pressKey(Key::Escape);
  engine.step(kFrame);
  EXPECT_EQ(clicks[3], 1) << "with the cover gone the one below is in reach";
  EXPECT_FALSE(seenAfter) << "the game must not answer the same press again";
  engine.input().releaseKey(Key::Escape);
  engine.step(kFrame);
  press(Key::Escape);
  EXPECT_EQ(clicks[3], 2);
}

TEST_F(Focus, BackWithNoRingShownPutsTheRingOnTheScreenItLeadsTo) {
  GameObject& cover = element("Cover", *root_, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  cover.addComponent<Image>().color = {0, 0, 0, 0.5f};
  int skipped = 0;
  Button& skip = button("Skip", cover,
                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {150, 80}}, &skipped);
  skip.isCancel = true;
  skip.onClick = [&] {
    ++skipped;
    cover.setActive(false);
  };
  stepFrames(1);
  ASSERT_EQ(ui.focus().shownFocus(), nullptr);
  press(Key::Escape);
  EXPECT_EQ(skipped, 1);
  stepRealSeconds(UiFocus::kFollow + kFrame);
  EXPECT_EQ(ui.focus().shownFocus(), &middle->gameObject()) << "the next screen shows no ring";
  stepRealSeconds(UiFocus::kSettle);
  press(Key::Return);
  EXPECT_EQ(clicks[1], 1) << "the first press after back went to showing the ring";
}

TEST_F(Focus, TheMarkedMainActionComesFirstAndTheRingFollowsToTheNextScreen) {
  left->isDefault = true;
  press(Key::DownArrow);
  EXPECT_EQ(focused(), left) << "marked main action, not the largest";
  // A dialog opens over the screen while keys are in use: the ring goes there at once.
  GameObject& cover = element("Cover", *root_, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  cover.addComponent<Image>().color = {0, 0, 0, 0.5f};
  int ok = 0;
  Button& okButton =
      button("Ok", cover, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {150, 80}}, &ok);
  stepRealSeconds(UiFocus::kFollow + kFrame);
  EXPECT_EQ(focused(), &okButton);
  EXPECT_EQ(ui.focus().shownFocus(), &okButton.gameObject());
  // A press in the dialog's first moment is taken as meant for what came before.
  press(Key::Return);
  EXPECT_EQ(ok, 0);
  stepRealSeconds(UiFocus::kSettle);
  press(Key::Return);
  EXPECT_EQ(ok, 1);
  // The pointer hides the ring; the next screen then waits for a key again.
  tap({5, 5});
  cover.setActive(false);
  engine.step(kFrame);
  EXPECT_EQ(ui.focus().shownFocus(), nullptr);
}

TEST_F(Focus, KeysInUseCarryTheRingIntoTheNextScene) {
  // Pressing PLAY by keys loads the ride, whose first dialog showed no ring: the player's next
  // press only brought it up.
  int go = 0;
  engine.registerScene(1, [&](Engine&) {
    Placement p{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}};
    GameObject& c = canvas("Next");
    c.getComponent<Canvas>()->keyboardNavigation = true;
    button("Go", c, p, &go);
  });
  press(Key::RightArrow);
  ASSERT_EQ(focused(), middle);
  engine.loadScene(1);
  stepRealSeconds(UiFocus::kFollow + kFrame);
  ASSERT_NE(ui.focus().shownFocus(), nullptr) << "the new scene's main action has no ring";
  EXPECT_EQ(ui.focus().shownFocus()->name(), "Go");
  // After the pointer, a new scene waits for a key.
  tap({5, 5});
  engine.loadScene(1);
  stepRealSeconds(UiFocus::kFollow + kFrame);
  EXPECT_EQ(ui.focus().shownFocus(), nullptr);
  EXPECT_EQ(go, 0);
}

TEST_F(Focus, ACanvasThatPreselectsNothingWaitsForAnArrowFromTheMiddleOfItsAnswers) {
  // A question: two answers side by side at the bottom, two links above them.
  root_->setActive(false);
  GameObject& q = canvas("Question", 5);
  q.getComponent<Canvas>()->preselect = false;
  int picks[4] = {0, 0, 0, 0};
  Placement p{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-220, 0}, {380, 80}};
  Button& privacy = button("Privacy", q, p, &picks[0]);
  p.position = {220, 0};
  button("Terms", q, p, &picks[1]);
  p.position = {-250, -260};
  p.size = {440, 110};
  Button& yes = button("Yes", q, p, &picks[2]);
  p.position = {250, -260};
  Button& no = button("No", q, p, &picks[3]);
  stepFrames(1);
  press(Key::Return);
  press(Key::Return);
  EXPECT_EQ(focused(), nullptr);
  press(Key::RightArrow);
  EXPECT_EQ(focused(), &no);
  press(Key::LeftArrow);
  EXPECT_EQ(focused(), &yes);
  press(Key::UpArrow);
  EXPECT_EQ(focused(), &privacy);
  ui.focus().clear();
  press(Key::LeftArrow);
  EXPECT_EQ(focused(), &yes);
  // Nothing lies under the answers, yet Down shows the ring too (a first launch played by
  // keys got stuck on the consent question: Down did nothing and Return had nothing to press).
  ui.focus().clear();
  press(Key::DownArrow);
  EXPECT_EQ(focused(), &no);
  for (int n : picks)
    EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace dl::test
