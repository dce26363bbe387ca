/*
 * Checks the table from physical key numbers to the engine's keys, and the key names in both
 * directions.
 */
#include "engine/platform/key_map.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

TEST(KeyMapTest, PhysicalKeysByTheirUsbNumbers) {
  struct Row {
    int scancode;
    Key key;
  };
  // The digits run 1 to 9 and then 0, so 30 is Alpha1 but 39 is Alpha0. Two numbers, 40 and 88,
  // share Return. Numbers with no game key, such as 0 and 57, must give None.
  const Row rows[] = {
      {4, Key::A},
      {29, Key::Z},
      {10, Key::G},
      {30, Key::Alpha1},
      {38, Key::Alpha9},
      {39, Key::Alpha0},
      {40, Key::Return},
      {88, Key::Return},
      {41, Key::Escape},
      {42, Key::Backspace},
      {43, Key::Tab},
      {44, Key::Space},
      {58, Key::F1},
      {68, Key::F11},
      {69, Key::F12},
      {75, Key::PageUp},
      {78, Key::PageDown},
      {79, Key::RightArrow},
      {80, Key::LeftArrow},
      {81, Key::DownArrow},
      {82, Key::UpArrow},
      {224, Key::LeftControl},
      {225, Key::LeftShift},
      {226, Key::LeftAlt},
      {228, Key::RightControl},
      {229, Key::RightShift},
      {230, Key::RightAlt},
      {0, Key::None},
      {57, Key::None},  // caps lock: not a game key
  };
  for (const Row& r : rows)
    EXPECT_EQ(keyForScancode(r.scancode), r.key) << "scancode " << r.scancode;
  EXPECT_EQ(keyFromName("page up"), Key::PageUp);
  EXPECT_EQ(keyName(Key::PageDown), "page down");
}

}  // namespace
}  // namespace dl
