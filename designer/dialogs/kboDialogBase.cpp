/*
 * Gives the dialogs their common behaviour through Qt's object names, properties and event
 * filters. kboSetupDialog applies the caption table, mirrors the form and installs an F1 handler
 * by way of kboPreviewKeys. It must run after the controls are created, since captions and key
 * filters reach only the children present at the call.
 */
#include "designer/dialogs/kboDialogBase.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>

#include "model/util/kboRes.h"
#include "platform/ui/kboDialogs.h"
#include "platform/ui/kboVirtualKeys.h"

namespace {

// Filters the key presses of the form and its children. Qt sends a key the
// focused control ignores on to its parent, which this filter then sees
// again: a handler that acted answers true, so nothing runs twice.
class TKeyPreview : public QObject {
 public:
  TKeyPreview(QObject* parent, TkboKeyHandler handler) : QObject(parent), FHandler(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int virtualKey = kboQtKeyToVirtualKey(key->key());
    // A key without a virtual-key number goes to the control unseen by the handler.
    return virtualKey != 0 && FHandler(virtualKey, key->modifiers());
  }

 private:
  TkboKeyHandler FHandler;
};

}  // namespace

std::function<void(QObject* sender)> kboHelpHook = [](QObject* sender) { kboResources().Help(sender); };

void kboSetCaption(QObject& target, const QString& text) {
  // The order matters: each widget has a window title, so that one can only be the fallback.
  if (target.property("title").isValid())
    target.setProperty("title", text);
  else if (target.property("text").isValid())
    target.setProperty("text", text);
  else
    target.setProperty("windowTitle", text);
}

QStringList kboApplyCaptions(QWidget& form, std::span<const TkboCaption> table) {
  QStringList missing;
  for (const TkboCaption& caption : table) {
    const QString name = QLatin1String(caption.Object);
    const QString text = kboResources().Get(QLatin1String(caption.Key));
    // An empty name is settled before the search, because findChild looks among the children and
    // would never answer the form itself.
    QObject* target = name.isEmpty() ? &form : form.findChild<QObject*>(name);
    if (!target) {
      // A missing control is noted and the rest of the table is still applied.
      missing << name;
    } else if (caption.Hint) {
      target->setProperty("toolTip", text);
    } else if (target == &form) {
      form.setWindowTitle(text);
    } else {
      kboSetCaption(*target, text);
    }
  }
  return missing;
}

void kboMirrorForLanguage(QWidget& form) {
  if (QGuiApplication::isRightToLeft()) form.setLayoutDirection(Qt::RightToLeft);
}

void kboPreviewKeys(QWidget& form, TkboKeyHandler handler) {
  // The form owns the filter. Qt asks the filter installed last first, so a handler added after
  // kboSetupDialog sees a key before the F1 handler does.
  auto* preview = new TKeyPreview(&form, std::move(handler));
  form.installEventFilter(preview);
  for (QWidget* child : form.findChildren<QWidget*>()) child->installEventFilter(preview);
}

QStringList kboSetupDialog(QWidget& form, std::span<const TkboCaption> table) {
  QStringList missing = kboApplyCaptions(form, table);
  kboMirrorForLanguage(form);
  kboPreviewKeys(form, [&form](int virtualKey, Qt::KeyboardModifiers) {
    if (virtualKey != VK_F1) return false;
    if (kboHelpHook) kboHelpHook(&form);
    // F1 counts as handled even when the hook is empty, so it never reaches the control.
    return true;
  });
  return missing;
}

int kboShowDialog(QDialog& dialog) { return Dialogs().ShowModal(dialog); }
