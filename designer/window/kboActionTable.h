// The designer window's commands and shared controls by id
// (kboCommandIds.h), never by object name. A command group makes its own
// actions here from a table of rows; a control made otherwise (a box, a
// tool button) is added under its id. The object name is the control name
// that the settings and the walks know; the caption key makes the text
// again when the interface language changes.
#pragma once

#include <QKeySequence>
#include <QPointer>
#include <functional>
#include <initializer_list>
#include <map>

class QAction;
class QObject;

// The resource keys a control of the window carries from where it is made,
// so that a change of the interface language reaches it: its text (a menu's
// title, a tool bar's window title) and its tool tip.
inline constexpr const char* kboCaptionKeyProperty = "CaptionKey";
inline constexpr const char* kboHintKeyProperty = "HintKey";

struct TkboActionRow {
  int Id;
  const char* Name;
  // 0 makes a separator.
  int CaptionKey = 0;
  // A resource key of the tool tip; 0: none.
  int HintKey = 0;
  // An image of the designer's list; -1: none.
  int Glyph = -1;
  QKeySequence Shortcut = {};
  bool Checkable = false;
  // Run guarded, so that a failure is shown instead of reaching Qt.
  std::function<void()> Handler = nullptr;
};

class TkboActionTable {
 public:
  // Makes the rows' actions as children of Parent, their handlers living as
  // long as Context.
  void Make(QObject* parent, QObject* context, std::initializer_list<TkboActionRow> rows);
  // A control made elsewhere, found by Id from now on.
  void Add(int id, QObject* control);
  // Null for an id that nothing was made or added under.
  QObject* Control(int id) const;
  QAction* Action(int id) const;

 private:
  std::map<int, QPointer<QObject>> FControls;
};
