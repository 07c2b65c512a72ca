#include "model/kernel/kboRunHold.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/kernel/kboComponent.h"

namespace {

// Every object held, once per hold that took it; the engine holds a few.
std::vector<const TComponent*>& kboHeldObjects() {
  static std::vector<const TComponent*> held;
  return held;
}

// What waits for the runs to let go, in the order asked.
std::vector<std::function<void()>>& kboAfterRuns() {
  static std::vector<std::function<void()>> waiting;
  return waiting;
}

bool kboIsHeld(const TComponent* obj) {
  const auto& held = kboHeldObjects();
  return std::find(held.begin(), held.end(), obj) != held.end();
}

const TComponent* kboParentOf(const TComponent* obj) {
  const auto* c = kbo::As<const TkboComponent>(obj);
  return c ? c->Parent() : nullptr;
}

}  // namespace

void TkboRunHold::Add(const TComponent* obj) {
  if (!obj) return;
  FHeld.push_back(obj);
  kboHeldObjects().push_back(obj);
}

void TkboRunHold::Release() {
  auto& held = kboHeldObjects();
  for (const kbo::Hold<const TComponent>& obj : FHeld) {
    const auto it = std::find(held.rbegin(), held.rend(), obj.get());
    if (it != held.rend()) held.erase(std::next(it).base());
  }
  FHeld.clear();
  if (held.empty())
    for (std::function<void()>& then : std::exchange(kboAfterRuns(), {})) QTimer::singleShot(0, qApp, then);
}

void TkboRunHold::AfterRuns(std::function<void()> then) {
  if (kboHeldObjects().empty())
    QTimer::singleShot(0, qApp, then);
  else
    kboAfterRuns().push_back(std::move(then));
}

bool TkboRunHold::Held(const TComponent& obj) { return kboIsHeld(&obj); }

bool TkboRunHold::Covers(const TComponent& obj) {
  if (kboHeldObjects().empty()) return false;
  // An object with nothing of its own (what a script makes and frees per
  // record) needs only a look along its parents.
  const auto* own = kbo::As<const TkboComponent>(&obj);
  if (obj.ComponentCount() == 0 && (!own || own->Objects().isEmpty())) {
    for (const TComponent* c = &obj; c; c = kboParentOf(c))
      if (kboIsHeld(c)) return true;
    return false;
  }
  // Whether each object met lies inside a held one, worked out once along
  // each chain of parents, so that a deep tree costs one walk.
  std::unordered_map<const TComponent*, bool> inside;
  const auto holds = [&inside](const TComponent* c) {
    std::vector<const TComponent*> path;
    bool held = false;
    for (; c; c = kboParentOf(c)) {
      if (const auto known = inside.find(c); known != inside.end()) {
        held = known->second;
        break;
      }
      path.push_back(c);
      if (kboIsHeld(c)) {
        held = true;
        break;
      }
    }
    for (const TComponent* p : path) inside[p] = held;
    return held;
  };
  // What goes when Obj goes: what it owns and its objects, all the way down;
  // an object both owned and a child is met once.
  std::unordered_set<const TComponent*> met{&obj};
  std::vector<const TComponent*> todo{&obj};
  const auto visit = [&](const TComponent* c) {
    if (met.insert(c).second) todo.push_back(c);
  };
  while (!todo.empty()) {
    const TComponent* c = todo.back();
    todo.pop_back();
    if (holds(c)) return true;
    for (int i = 0; i < c->ComponentCount(); ++i) visit(c->Components(i));
    if (const auto* k = kbo::As<const TkboComponent>(c))
      for (const TkboComponent* child : k->Objects()) visit(child);
  }
  return false;
}

bool TkboRunHold::CoversContents(const TComponent& obj) {
  for (int i = 0; i < obj.ComponentCount(); ++i)
    if (Covers(*obj.Components(i))) return true;
  if (const auto* k = kbo::As<const TkboComponent>(&obj))
    for (const TkboComponent* child : k->Objects())
      if (Covers(*child)) return true;
  return false;
}
