#include "designer/window/kboDesignerControlState.h"

#include <initializer_list>

#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboShapeView.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/dotmatrix/kboDMPClass.h"

const char* const kboDMPStyleItems[9] = {"BoldMI",        "ItalicMI",    "UnderlineMI",
                                         "SuperScriptMI", "SubScriptMI", "CondensedMI",
                                         "WideMI",        "N12cpiMI",    "N15cpiMI"};

namespace {

bool Has(TkboComponent* c, const char* property) {
  return c && c->ClassType().FindProperty(QString::fromLatin1(property));
}

unsigned DmpStyleBits(TkboComponent* c) {
  if (auto* memo = kbo::As<TkboDMPMemoView>(c)) return unsigned(memo->FontStyle().Bits());
  if (auto* line = kbo::As<TkboDMPLineView>(c)) return unsigned(line->FontStyle().Bits());
  if (auto* page = kbo::As<TkboDMPPage>(c)) return unsigned(page->FontStyle().Bits());
  return 0;
}

}  // namespace

TkboControlState kboControlState(const TkboControlStateInput& in) {
  TkboControlState state;
  TkboComponent* f = in.Selected.value(0);
  const int n = int(in.Selected.size());
  TkboPage* p = in.Page;
  const auto allowed = [&in](TkboDesignerRestriction r) { return !in.Restrictions.Contains(r); };

  const bool dmp = kbo::As<TkboDMPPage>(f) != nullptr;
  const bool dmpObject =
      dmp || kbo::As<TkboDMPMemoView>(f) || kbo::As<TkboDMPLineView>(f) || kbo::As<TkboDMPCommand>(f);
  const bool fontable = Has(f, "Font") && !dmp && p;
  const bool textObject = kbo::As<TkboCustomMemoView>(f) && p;
  const bool frameLines =
      Has(f, "Frame") && !kbo::As<TkboCustomLineView>(f) && !kbo::As<TkboShapeView>(f) && !dmp && p;
  const bool frameStyle = Has(f, "Frame") && !dmp && p;
  const bool colorable = Has(f, "Color") && !dmp && p;
  const bool objectsSelected = n > 0 && f != p;
  const bool reportPage = kbo::As<TkboReportPage>(p) != nullptr;
  const bool dmpPage = kbo::As<TkboDMPPage>(p) != nullptr;
  const bool several = n >= 2;

  const auto set = [&state](std::initializer_list<const char*> names, bool value) {
    for (const char* name : names) state.Enabled[QString::fromLatin1(name)] = value;
  };
  set({"FontNameCB", "FontSizeCB", "BoldB", "ItalicB", "UnderlineB", "FontColorB"},
      (fontable || several) && !dmpPage);
  set({"FontB"}, fontable || dmpObject || several);
  set({"TextAlignLeftB", "TextAlignCenterB", "TextAlignRightB", "TextAlignBlockB", "TextAlignTopB",
       "TextAlignMiddleB", "TextAlignBottomB"},
      textObject || several);
  set({"StyleCB", "HighlightB", "RotateB"}, (textObject || several) && !dmpPage);
  set({"FrameTopB", "FrameBottomB", "FrameLeftB", "FrameRightB", "FrameAllB", "FrameNoB", "FrameEditB"},
      frameLines || several);
  set({"FrameColorB", "FrameStyleB", "FrameWidthCB"}, (frameStyle || several) && !dmpPage);
  set({"FillColorB"}, colorable && !dmpPage);
  set({"FillEditB"}, Has(f, "Fill"));
  set({"UndoCmd"}, in.UndoCount >= 2);
  set({"RedoCmd"}, in.RedoCount >= 1 && p);
  set({"CutCmd", "CopyCmd"}, objectsSelected || !p);
  set({"PageSettingsCmd"}, reportPage && allowed(drDontChangePageOptions));
  const int pages = in.Report ? in.Report->PagesCount() : 0;
  set({"DeletePageCmd"},
      pages >= 3 && !kbo::As<TkboDataPage>(p) && allowed(drDontDeletePage) && !(p && p->IsAncestor()));
  set({"SaveCmd"}, in.Modified && allowed(drDontSaveReport));
  set({"DeleteCmd", "SetToGridB", "BringToFrontCmd", "SendToBackCmd"}, objectsSelected);
  set({"SelectAllCmd"}, in.ObjectsCount >= 3 || !p);
  set({"EditCmd"}, n == 1 && p);
  set({"GroupCmd", "UngroupCmd"}, objectsSelected && f != in.Report);
  set({"ScaleCB", "HandToolB", "ZoomToolB", "TextToolB"}, reportPage);

  // Inheritance: the revert items show for a report made from a parent.
  state.RevertInheritedVisible = in.Report && !in.Report->ParentReport().isEmpty();
  const bool revert = f && f->IsAncestor();
  const bool ofType = f && n == 1 && !kbo::As<TkboPage>(f);
  set({"RevertInheritedMI", "RevertInheritedChildMI"}, revert);
  set({"SelectAllOfTypeCmd", "SelectAllOfTypeOnPageMI"}, ofType);

  state.TabOrderVisible = kbo::As<TkboDialogPage>(p) != nullptr;
  state.FontDropDown = in.Report && in.Report->DotMatrixReport();
  state.DmpFontStyle = DmpStyleBits(f);
  return state;
}
