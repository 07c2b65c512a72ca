// Wires a menu or tool bar item made outside an action table to a handler
// whose failures are shown instead of reaching Qt, for as long as Context
// lives:
//   kboOnTriggered(item, &FViews.Designer(), [this] { Open(); });
#pragma once

#include <QAction>
#include <functional>

#include "model/util/kboErrorGuard.h"

inline void kboOnTriggered(QAction* action, QObject* context, std::function<void()> run) {
  QObject::connect(action, &QAction::triggered, context, kboGuardedSlot(std::move(run)));
}
