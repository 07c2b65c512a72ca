#include "model/util/kboErrorGuard.h"

#include <new>

#include "model/util/kboMessages.h"
#include "platform/kernel/kboException.h"

QString kboCurrentExceptionText() {
  try {
    throw;
  } catch (const EAbort&) {
    return QString();
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Out of memory");
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    // Nothing tells what was thrown; a type name would mean nothing to a user.
    return QStringLiteral("Unexpected error");
  }
}

void kboShowCurrentException() noexcept {
  // Showing may fail in turn (no memory, a broken dialog service): then the
  // failure is dropped rather than thrown into Qt.
  try {
    const QString text = kboCurrentExceptionText();
    if (!text.isEmpty()) kboErrorMsg(text);
  } catch (...) {
  }
}

bool TkboApplication::notify(QObject* receiver, QEvent* event) {
  bool result = false;
  kboGuarded([&] { result = QApplication::notify(receiver, event); });
  return result;
}
