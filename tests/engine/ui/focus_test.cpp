// Moving between controls with keys: which control a direction reaches, what Enter does, and that
// a dialog's cover keeps the focus inside the dialog.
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

TEST_F(Focus, CanvasesThatDoNotAskAreLeftAlone) {
  // Cleared after SetUp has already run a frame with navigation on, so the flag has to be
  // respected when a key arrives, not just at start.
  root_->getComponent<Canvas>()->keyboardNavigation = false;
  press(Key::RightArrow);
  press(Key::Return);
  EXPECT_EQ(focused(), nullptr);
  EXPECT_EQ(clicks[0] + clicks[1] + clicks[2] + clicks[3], 0);
}

}  // namespace
}  // namespace dl::test
