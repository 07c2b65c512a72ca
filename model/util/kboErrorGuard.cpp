#include "model/util/kboErrorGuard.h"

#include "model/util/kboMessages.h"
#include "platform/kernel/kboException.h"

void kboShowCurrentException() noexcept {
  // Showing may fail in turn (no memory, a broken dialog service): then the
  // failure is dropped rather than thrown into Qt.
  try {
    try {
      throw;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      kboErrorMsg(e.Message());
    } catch (const std::exception& e) {
      kboErrorMsg(QString::fromUtf8(e.what()));
    }
  } catch (...) {
  }
}

bool TkboApplication::notify(QObject* receiver, QEvent* event) {
  bool result = false;
  kboGuarded([&] { result = QApplication::notify(receiver, event); });
  return result;
}
