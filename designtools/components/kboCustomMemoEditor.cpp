/*
 * Builds the context menu of text objects and carries out the chosen item on the selected ones.
 * Execute first hands the tag to TkboViewEditor, which acts only on its own tags, and then visits
 * the unprotected selected text objects. Format needs a dialog, which runs once on a copy before
 * that visit, so that all the objects receive the same formats. The plain Boolean options go
 * through the Flags table instead of the switch.
 */
#include "designtools/components/kboCustomMemoEditor.h"

#include "designer/seams/kboDialogOpeners.h"
#include "designtools/components/kboCheckItems.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/objects/kboFormat.h"
#include "model/objects/kboMemoView.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboStringList.h"

KBO_CLASS_INFO(TkboCustomMemoEditor, c) {}

namespace {

// The Boolean options and their tags.
using FlagSetter = void (TkboCustomMemoView::*)(bool);
// Pairs a tag with the setter that takes the new check state. A further Boolean option needs a row
// here and a menu item in GetMenuItems.
const struct {
  int Tag;
  FlagSetter Set;
} Flags[] = {
    {TkboCustomMemoEditor::TagAutoWidth, &TkboCustomMemoView::SetAutoWidth},
    {TkboCustomMemoEditor::TagWordWrap, &TkboCustomMemoView::SetWordWrap},
    {TkboCustomMemoEditor::TagSuppress, &TkboCustomMemoView::SetSuppressRepeated},
    {TkboCustomMemoEditor::TagHideZeros, &TkboCustomMemoView::SetHideZeros},
    {TkboCustomMemoEditor::TagExpressions, &TkboCustomMemoView::SetAllowExpressions},
    {TkboCustomMemoEditor::TagHTMLTags, &TkboCustomMemoView::SetAllowHTMLTags},
};

}  // namespace

void TkboCustomMemoEditor::GetMenuItems() {
  auto* memo = kbo::As<TkboCustomMemoView>(Component());
  if (!memo) return;
  AddKeyItem("mvFormat", TagFormat, false);
  AddKeyItem("mvHyperlink", TagHyperlink, false);
  AddKeyItem("mvClear", TagClear, false);
  AddItem(QStringLiteral("-"), -1, false);
  AddKeyItem("mvAutoWidth", TagAutoWidth, memo->AutoWidth());
  AddKeyItem("mvWWrap", TagWordWrap, memo->WordWrap());
  AddKeyItem("mvSuppress", TagSuppress, memo->SuppressRepeated());
  AddKeyItem("mvHideZ", TagHideZeros, memo->HideZeros());
  AddKeyItem("mvExpr", TagExpressions, memo->AllowExpressions());
  // Dot-matrix printers know no HTML tags.
  if (!kbo::As<TkboDMPMemoView>(memo)) AddKeyItem("mvHTML", TagHTMLTags, memo->AllowHTMLTags());
  AddItem(QStringLiteral("-"), -1, false);
  // Both stretch items show the one stretch mode, so at most one of them is checked.
  AddKeyItem("mvStretch", TagStretch, memo->StretchMode() == smActualHeight);
  AddKeyItem("mvStretchToMax", TagStretchToMax, memo->StretchMode() == smMaxHeight);
  TkboViewEditor::GetMenuItems();
}

bool TkboCustomMemoEditor::Execute(int tag, bool checked) {
  // A cancelled hyperlink dialog changes nothing; a confirmed one has changed
  // every unprotected view, the text objects among them.
  if (tag == TagHyperlink) return TkboViewEditor::Execute(tag, checked);
  const bool viewChanged = TkboViewEditor::Execute(tag, checked);
  // Declared outside the loop because the lambda reads the copy for each object after the dialog
  // has closed.
  kbo::Owned<TkboView> edited;
  if (tag == TagFormat && !RunFormatDialog(edited)) return viewChanged;
  const bool memoSelected =
      kboForEachModifiable(*this, TkboCustomMemoView::StaticClassInfo(), [&](TkboComponent& object) {
        auto& memo = static_cast<TkboCustomMemoView&>(object);
        switch (tag) {
          case TagFormat:
            // The cast relies on the component being a text object, which GetMenuItems checks
            // before it offers this item.
            memo.Formats()->Assign(static_cast<TkboCustomMemoView*>(edited.get())->Formats());
            break;
          case TagClear:
            memo.Memo()->Clear();
            break;
          case TagStretch:
            // Unchecking either stretch item ends in smDontStretch; checking one replaces the mode
            // of the other.
            memo.SetStretchMode(checked ? smActualHeight : smDontStretch);
            break;
          case TagStretchToMax:
            memo.SetStretchMode(checked ? smMaxHeight : smDontStretch);
            break;
          default:
            // The view tags 51 to 54 also arrive here and match no row, as the view editor has
            // already applied them.
            for (const auto& flag : Flags)
              if (flag.Tag == tag) (memo.*flag.Set)(checked);
            break;
        }
      });
  return viewChanged || memoSelected;
}

bool TkboCustomMemoEditor::RunFormatDialog(kbo::Owned<TkboView>& edited) {
  edited = ComponentCopy();
  return edited && kboOpenDialog(TkboDesignerDialog::ddDisplayFormat, *Designer(), edited.get());
}
