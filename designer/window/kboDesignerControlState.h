// Which of the designer window's controls are enabled, checked and shown
// for a selection on a page: a plain function of the selection, the page,
// the undo counts, the restrictions and the modified state, so that the
// window only applies what it answers. Controls are named by their object
// names; the window applies each to whichever control of that name it has.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "designer/options/kboDesigner.h"

class TkboComponent;
class TkboPage;
class TkboReport;

struct TkboControlStateInput {
  const TkboReport* Report = nullptr;
  TkboPage* Page = nullptr;  // null on the code tab
  QList<TkboComponent*> Selected;
  int ObjectsCount = 0;
  int UndoCount = 0, RedoCount = 0;
  bool Modified = false;
  TkboDesignerRestrictions Restrictions;
};

struct TkboControlState {
  QMap<QString, bool> Enabled;
  // Visible items: the tab order, and the revert items of an inherited report.
  bool TabOrderVisible = false, RevertInheritedVisible = false;
  // FontB drops the dot-matrix styles down instead of opening the font dialog.
  bool FontDropDown = false;
  // The checks of the dot-matrix style items, bit n for item n.
  unsigned DmpFontStyle = 0;
  bool IsEnabled(const QString& name) const { return Enabled.value(name, false); }
};

TkboControlState kboControlState(const TkboControlStateInput& input);

// The nine items of the dot-matrix style menu, in the order of the style bits.
extern const char* const kboDMPStyleItems[9];
