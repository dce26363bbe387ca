/*
 * Holds local poses and works out world poses by walking up the parent links. World setters
 * convert their argument into the parent's space, then go through the local setters, which stamp
 * the transform from a shared clock. Reads of the world matrix or rotation reuse the kept value
 * until some transform on the chain carries a newer stamp, so a change to a parent does no work on
 * its descendants until they are read.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/core/game_object.h"

namespace dl {
namespace {

// Stamps for changes, rising across every transform (engines may live on several threads).
std::atomic<uint64_t> g_clock{1};

}  // namespace

// The clock starts at 1 and the raised value is taken, so stamps begin at 2 and 0 stays free to
// mean not yet computed.
void Transform::touch() {
  changes_ = g_clock.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool Transform::unchangedSince(uint64_t stamp) const {
  // An equal stamp passes: a value worked out at clock 5 already includes change 5, while change 6
  // makes it stale.
  for (const Transform* t = this; t; t = t->parent_)
    if (t->changes_ > stamp) return false;
  return true;
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  touch();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  touch();
}

Mat4 Transform::localToWorld() const {
  if (worldAt_ != 0 && unchangedSince(worldAt_)) return world_;
  // Stamped before the parent is asked: a change from here on is newer than the stamp.
  const uint64_t now = g_clock.load(std::memory_order_relaxed);
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  world_ = parent_ ? parent_->localToWorld() * local : local;
  worldAt_ = now;
  return world_;
}

Mat4 Transform::worldToLocal() const {
  return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
  // The parent's matrix is enough, since the object's own rotation and scale do not move its
  // origin.
  return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (worldRotationAt_ != 0 && unchangedSince(worldRotationAt_)) return worldRotation_;
  const uint64_t now = g_clock.load(std::memory_order_relaxed);
  worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
  worldRotationAt_ = now;
  return worldRotation_;
}

// Multiplies axis by axis and ignores rotation, so the skew of a turned child under an uneven
// scale is not represented.
Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& p) {
  setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * Vec4(p, 1.0f)) : p);
}

void Transform::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
  setPosition(p);
  setRotation(q);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::inverseTransformDirection(const Vec3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  Vec3 dir = worldTarget - position();
  if (glm::length(dir) > 1e-6f) setRotation(LookRotation(dir, worldUp));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  // The world pose has to be read through the old parent, before the link changes.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // A world scale of 3 under a parent scale of 2 gives a local scale of 1.5.
    setLocalScale(worldScale / ps);
  }
  // With keepWorld false no setter has run, and the new ancestors' stamps may be older than the
  // kept matrix, so the relinking needs its own stamp.
  touch();
  owner_.onParentChanged();
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    // "Body/Handlebar" looks for "Body" first, then restarts at 5 for "Handlebar" among its
    // children. The first child with a matching name wins, and a missing part ends the search with
    // null.
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return *t;
}

uint64_t Transform::changeCount() const {
  uint64_t sum = 0;
  for (const Transform* t = this; t; t = t->parent_)
    sum += t->changes_;
  return sum;
}

}  // namespace dl
