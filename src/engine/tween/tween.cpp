/*
 * Carries out the channel operations by visiting the variant: a shake goes through its anchor and
 * path, while the other channels share one generic branch that blends from and to.
 */
#include "engine/tween/tween.h"

#include <cmath>

namespace dl {
namespace {

template <class T>
T lerpValue(const T& from, const T& to, float eased) {
  return from + (to - from) * eased;
}

// Chosen over the template for int channels because a plain function wins an equal match; from 0
// to 5 at 0.5 gives 2.5, rounded to 3.
int lerpValue(int from, int to, float eased) {
  // Counts are rounded to the nearest whole step; the span is taken wide so it cannot overflow.
  const double span = static_cast<double>(to) - static_cast<double>(from);
  return from + static_cast<int>(std::lround(span * static_cast<double>(eased)));
}

// Joins the lambdas into one visitor; the exact ShakeChannel overload is preferred over the auto
// one.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

}  // namespace

void beginChannel(TweenChannel& channel) {
  std::visit(Overloaded{[](ShakeChannel& c) {
                          if (c.getAnchor) c.anchor = c.getAnchor();
                        },
                        [](auto& c) {
                          if (c.getStart) c.from = c.getStart();
                        }},
             channel);
}

void writeChannel(TweenChannel& channel, float eased, int64_t loop) {
  std::visit(Overloaded{[&](ShakeChannel& c) { c.set(c.anchor + c.path.offsetAt(eased, loop)); },
                        [&](auto& c) { c.set(lerpValue(c.from, c.to, eased)); }},
             channel);
}

void finishChannel(TweenChannel& channel, bool atStart) {
  std::visit(Overloaded{[](ShakeChannel& c) { c.set(c.anchor); },
                        [&](auto& c) { c.set(atStart ? c.from : c.to); }},
             channel);
}

bool channelReverses(const TweenChannel& channel) {
  return !std::holds_alternative<ShakeChannel>(channel);
}

}  // namespace dl
