/*
 * Provides the menu items common to all views and applies a chosen one to the unprotected selected
 * views. Derived editors call Execute with their own tags too, so it must turn away those outside
 * its range. The hyperlink item works on a copy of the component; its link then goes to the whole
 * selection, but its changed look only to the component.
 */
#include "designtools/components/kboViewEditor.h"

#include "designer/seams/kboDialogOpeners.h"
#include "designtools/components/kboCheckItems.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboView.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboViewEditor, c) {}

namespace {

// What kboShowAsLink changes, to tell whether the dialog changed it.
struct LinkLook {
  TCursor Cursor;
  TColor Color;
  TFontStyles Style;
  bool operator==(const LinkLook&) const = default;
};

// Taken before and after the dialog, the two values differ if the cursor, font colour or font
// style was changed.
LinkLook LookOf(const TkboView& view) { return {view.Cursor(), view.Font()->Color(), view.Font()->Style()}; }

}  // namespace

void TkboViewEditor::GetMenuItems() {
  auto* view = kbo::As<TkboView>(Component());
  if (!view) return;
  AddKeyItem("mvShift", TagShift, view->ShiftMode() == smAlways);
  AddKeyItem("mvShiftOver", TagShiftOver, view->ShiftMode() == smWhenOverlapped);
  AddKeyItem("mvVisible", TagVisible, view->Visible());
  AddKeyItem("mvPrintable", TagPrintable, view->GetPrintable());
}

bool TkboViewEditor::Execute(int tag, bool checked) {
  // Relies on the five tags being consecutive. A derived editor's tag such as 8 or 41 ends here
  // without touching a view.
  if (tag < TagHyperlink || tag > TagPrintable) return false;
  kbo::Owned<TkboView> edited;
  if (tag == TagHyperlink && !RunHyperlinkDialog(edited)) return false;
  return kboForEachModifiable(*this, TkboView::StaticClassInfo(), [&](TkboComponent& object) {
    auto& view = static_cast<TkboView&>(object);
    switch (tag) {
      case TagHyperlink:
        view.Hyperlink()->Assign(edited->Hyperlink());
        break;
      case TagShift:
        // The two shift items share one mode: checking one replaces the other, and unchecking
        // either gives smDontShift.
        view.SetShiftMode(checked ? smAlways : smDontShift);
        break;
      case TagShiftOver:
        view.SetShiftMode(checked ? smWhenOverlapped : smDontShift);
        break;
      case TagVisible:
        view.SetVisible(checked);
        break;
      // Only TagPrintable gets here, thanks to the range test above; a new tag needs its own case.
      default:
        view.SetPrintable(checked);
        break;
    }
  });
}

bool TkboViewEditor::RunHyperlinkDialog(kbo::Owned<TkboView>& edited) {
  edited = ComponentCopy();
  if (!edited) return false;
  const LinkLook before = LookOf(*edited);
  if (!kboOpenDialog(TkboDesignerDialog::ddHyperlink, *Designer(), edited.get())) return false;
  // The look goes to the object the menu was opened for, as the dialog
  // would have given it, unless that object is protected.
  auto* component = kbo::As<TkboView>(Component());
  if (!(LookOf(*edited) == before) && kboMenuMayModify(component)) kboShowAsLink(*component);
  return true;
}

kbo::Owned<TkboView> TkboViewEditor::ComponentCopy() const {
  return kbo::CopyOf(kbo::As<TkboView>(Component()));
}

void TkboViewEditor::AddKeyItem(const char* key, int tag, bool checked) {
  AddItem(kboGet(key), tag, checked);
}

void kboShowAsLink(TkboView& view) {
  view.SetCursor(crHandPoint);
  if (!kbo::As<TkboCustomMemoView>(&view)) return;
  view.Font()->SetColor(clNavy);
  // The underline is added to the present styles, so a bold text stays bold.
  view.Font()->SetStyle(view.Font()->Style() + TFontStyles{fsUnderline});
}
