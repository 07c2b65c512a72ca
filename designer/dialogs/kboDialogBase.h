// What every dialog of the designer does, as functions rather than a base
// class, so that a dialog derives straight from its Qt class: resource
// captions from a table, mirroring for right-to-left interfaces, F1 for the
// help hook, a key preview, the modal run through the dialog service and
// the place remembered in the report's settings file.
#pragma once

#include <QtCore/qnamespace.h>
#include <QStringList>
#include <functional>
#include <span>

class QDialog;
class QObject;
class QWidget;
class TkboReport;

// One entry of a dialog's caption table: the control (by object name; empty
// for the dialog's own title) and the resource key or number ("4800") of its
// text, or of its hint.
struct TkboCaption {
  const char* Object;
  const char* Key;
  bool Hint = false;
};

// A control takes its "title" when it has one (a group box, a menu), else
// its "text" (a label, an action), and one with neither (a tool bar, the
// dialog itself) its window title.
void kboSetCaption(QObject& target, const QString& text);
// Sets the texts of the table; answers the object names it did not find.
QStringList kboApplyCaptions(QWidget& form, std::span<const TkboCaption> table);
// Lays the form out right to left when the interface reads that way.
void kboMirrorForLanguage(QWidget& form);

// Key preview: the handler sees every key pressed in the form or one of its
// present children, as a virtual-key number, before the control does; true
// keeps it from the control. A handler that does something answers true.
using TkboKeyHandler = std::function<bool(int virtualKey, Qt::KeyboardModifiers modifiers)>;
void kboPreviewKeys(QWidget& form, TkboKeyHandler handler);

// The help hook F1 calls; the resource manager's, which opens nothing.
// Tests put a recorder in its place.
extern std::function<void(QObject* sender)> kboHelpHook;

// Captions, mirroring and F1 in one call, as each dialog does when created.
QStringList kboSetupDialog(QWidget& form, std::span<const TkboCaption> table);
// Runs the dialog modally through the dialog service; its modal result.
int kboShowDialog(QDialog& dialog);
