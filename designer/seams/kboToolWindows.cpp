/*
 * Holds the single table of tool factories and packs a watch's enabled flag into the object slot
 * of its string.
 */
#include "designer/seams/kboToolWindows.h"

#include <cstdint>

#include "platform/kernel/kboStringList.h"

TkboToolFactories& kboToolFactories() {
  static TkboToolFactories factories;
  return factories;
}

namespace {

// The result is 1 or 0 cast to a pointer, not an address, so it must never be dereferenced or
// freed.
TObject* EnabledMark(bool enabled) { return reinterpret_cast<TObject*>(intptr_t(enabled ? 1 : 0)); }

}  // namespace

void TkboCustomWatchWindow::AddWatch(TStrings& watches, const QString& expression, bool enabled) {
  watches.AddObject(expression, EnabledMark(enabled));
}

void TkboCustomWatchWindow::SetWatchEnabled(TStrings& watches, int index, bool enabled) {
  watches.PutObject(index, EnabledMark(enabled));
}

bool TkboCustomWatchWindow::WatchEnabled(const TStrings& watches, int index) {
  return watches.GetObject(index) != nullptr;
}
