/*
 * Turns the selection, its page, the undo counts and the restrictions into a table of enabled
 * flags and a few visibility and style values, without touching a widget. kboControlState first
 * derives facts about the first selected object and the shown page, then writes them under the
 * command ids and format tags. With two or more objects selected, the text and frame controls open
 * whatever the first object is, though a dot-matrix page keeps some of them off. An id that is not
 * written here reads as disabled through IsEnabled.
 */
#include "designer/window/kboDesignerControlState.h"

#include <initializer_list>

#include "designer/window/kboCommandIds.h"
#include "designer/window/kboFormatCommands.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/dotmatrix/kboDMPClass.h"

// The position is the bit number: BoldMI goes with bit 0 (value 1), UnderlineMI with bit 2 (value
// 4) and N15cpiMI with bit 8 (value 256).
const char* const kboDMPStyleItems[9] = {"BoldMI",        "ItalicMI",    "UnderlineMI",
                                         "SuperScriptMI", "SubScriptMI", "CondensedMI",
                                         "WideMI",        "N12cpiMI",    "N15cpiMI"};

namespace {

// Asks the class for the property by name, so the objects need no common base; null answers false.
bool Has(TkboComponent* c, const char* property) {
  return c && c->ClassType().FindProperty(QString::fromLatin1(property));
}

// These classes each have their own FontStyle, so they are tried in turn; other components give 0,
// which leaves the style items unchecked.
unsigned DmpStyleBits(TkboComponent* c) {
  if (auto* memo = kbo::As<TkboDMPMemoView>(c)) return unsigned(memo->FontStyle().Bits());
  if (auto* line = kbo::As<TkboDMPLineView>(c)) return unsigned(line->FontStyle().Bits());
  if (auto* page = kbo::As<TkboDMPPage>(c)) return unsigned(page->FontStyle().Bits());
  return 0;
}

}  // namespace

TkboControlState kboControlState(const TkboControlStateInput& in) {
  TkboControlState state;
  // value(0) gives null for an empty selection. Of the other selected objects only their number
  // counts.
  TkboComponent* f = in.Selected.value(0);
  const int n = int(in.Selected.size());
  TkboPage* p = in.Page;
  const auto allowed = [&in](TkboDesignerRestriction r) { return !in.Restrictions.Contains(r); };

  // True when the selected thing is the dot-matrix page itself; dmpPage below asks about the page
  // being shown.
  const bool dmp = kbo::As<TkboDMPPage>(f) != nullptr;
  const bool dmpObject =
      dmp || kbo::As<TkboDMPMemoView>(f) || kbo::As<TkboDMPLineView>(f) || kbo::As<TkboDMPCommand>(f);
  const bool fontable = Has(f, "Font") && !dmp && p;
  const bool textObject = kbo::As<TkboCustomMemoView>(f) && p;
  // Lines and shapes are left out here but not in frameStyle below: one with a Frame, selected
  // alone on an ordinary page, gets the frame's colour, style and width but not the side buttons.
  const bool frameLines =
      Has(f, "Frame") && !kbo::As<TkboCustomLineView>(f) && !kbo::As<TkboShapeView>(f) && !dmp && p;
  const bool frameStyle = Has(f, "Frame") && !dmp && p;
  const bool colorable = Has(f, "Color") && !dmp && p;
  // A click on the page can make the page itself the selection; that does not count as an object
  // to cut, delete or group.
  const bool objectsSelected = n > 0 && f != p;
  const bool reportPage = kbo::As<TkboReportPage>(p) != nullptr;
  const bool dmpPage = kbo::As<TkboDMPPage>(p) != nullptr;
  const bool several = n >= 2;

  using namespace kboFormatTag;
  // Format tags lie below cmFirst (100), so tags and command ids share the map without clashing.
  const auto set = [&state](std::initializer_list<int> ids, bool value) {
    for (const int id : ids) state.Enabled[id] = value;
  };
  set({FontName, FontSize, Bold, Italic, Underline, FontColor}, (fontable || several) && !dmpPage);
  set({FontDialog}, fontable || dmpObject || several);
  set({TextAlignLeft, TextAlignCenter, TextAlignRight, TextAlignBlock, TextAlignTop, TextAlignMiddle,
       TextAlignBottom},
      textObject || several);
  set({Style, Highlight, Rotation}, (textObject || several) && !dmpPage);
  set({FrameTop, FrameBottom, FrameLeft, FrameRight, FrameAll, FrameNo, FrameEdit}, frameLines || several);
  set({FrameColor, FrameStyle, FrameWidth}, (frameStyle || several) && !dmpPage);
  set({FillColor}, colorable && !dmpPage);
  set({FillEdit}, Has(f, "Fill"));
  set({cmUndo}, in.UndoCount >= 2);
  set({cmRedo}, in.RedoCount >= 1 && p);
  set({cmCut, cmCopy}, objectsSelected || !p);
  set({cmPageSettings}, reportPage && allowed(drDontChangePageOptions));
  // No report counts as 0 pages. Deletion needs at least 3, so with 2 it stays off whichever page
  // is shown.
  const int pages = in.Report ? in.Report->PagesCount() : 0;
  set({cmDeletePage},
      pages >= 3 && !kbo::As<TkboDataPage>(p) && allowed(drDontDeletePage) && !(p && p->IsAncestor()));
  set({cmSave}, in.Modified && allowed(drDontSaveReport));
  set({cmDelete, FitToGrid, cmBringToFront, cmSendToBack}, objectsSelected);
  set({cmSelectAll}, in.ObjectsCount >= 3 || !p);
  set({cmEdit}, n == 1 && p);
  set({cmGroup, cmUngroup}, objectsSelected && f != in.Report);
  set({cmScale, cmHandTool, cmZoomTool, cmTextTool}, reportPage);

  // Inheritance: the revert items show for a report made from a parent.
  state.RevertInheritedVisible = in.Report && !in.Report->ParentReport().isEmpty();
  const bool revert = f && f->IsAncestor();
  // Exactly one object that is not a page; a second selected object turns the command off.
  const bool ofType = f && n == 1 && !kbo::As<TkboPage>(f);
  set({cmRevertInherited, cmRevertInheritedChild}, revert);
  set({cmSelectAllOfType, cmSelectAllOfTypeOnPage}, ofType);

  state.TabOrderVisible = kbo::As<TkboDialogPage>(p) != nullptr;
  state.FontDropDown = in.Report && in.Report->DotMatrixReport();
  state.DmpFontStyle = DmpStyleBits(f);
  return state;
}
