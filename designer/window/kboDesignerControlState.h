// Which of the designer window's controls are enabled, checked and shown
// for a selection on a page: a plain function of the selection, the page,
// the undo counts, the restrictions and the modified state, so that the
// window only applies what it answers. Controls are named by their command
// ids and format tags (kboCommandIds.h); the window applies each to the
// control it has under that id.
#pragma once

#include <QList>
#include <QMap>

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
  QMap<int, bool> Enabled;
  // Visible items: the tab order, and the revert items of an inherited report.
  bool TabOrderVisible = false, RevertInheritedVisible = false;
  // FontB drops the dot-matrix styles down instead of opening the font dialog.
  bool FontDropDown = false;
  // The checks of the dot-matrix style items, bit n for item n.
  unsigned DmpFontStyle = 0;
  bool IsEnabled(int id) const { return Enabled.value(id, false); }
};

TkboControlState kboControlState(const TkboControlStateInput& input);

// The nine items of the dot-matrix style menu, in the order of the style bits.
extern const char* const kboDMPStyleItems[9];
