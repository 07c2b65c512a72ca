// Wires menu and tool bar commands to handlers whose failures are shown
// instead of reaching Qt, for as long as Context lives:
//   kboOnTriggered(item, &FWindow, [this] { Open(); });
//   const auto on = kboCommandWiring(&FWindow);
//   on(item, [this] { Save(); });
#pragma once

#include <QAction>
#include <functional>

#include "model/util/kboErrorGuard.h"

inline void kboOnTriggered(QAction* action, QObject* context, std::function<void()> run) {
  QObject::connect(action, &QAction::triggered, context, kboGuardedSlot(std::move(run)));
}

inline auto kboCommandWiring(QObject* context) {
  return [context](QAction* action, std::function<void()> run) {
    kboOnTriggered(action, context, std::move(run));
  };
}
