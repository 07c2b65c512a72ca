/*
 * Adds the diagonal and stretch items to the view items and applies them to the selected lines.
 */
#include "designtools/components/kboLineEditor.h"

#include "designtools/components/kboCheckItems.h"
#include "model/objects/kboLineView.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboLineEditor, c) {}

namespace {

// Values 0 and 1 must stay outside the view editor's 50 to 54, because Execute offers each tag to
// both editors.
enum LineTag { ltDiagonal, ltStretch };

}  // namespace

void TkboLineEditor::GetMenuItems() {
  if (auto* line = kbo::As<TkboLineView>(Component())) {
    AddKeyItem("lvDiagonal", ltDiagonal, line->Diagonal());
    // The caption key is shared with text objects, but here it stands for smMaxHeight, not
    // smActualHeight.
    AddKeyItem("mvStretch", ltStretch, line->StretchMode() == smMaxHeight);
  }
  TkboViewEditor::GetMenuItems();
}

bool TkboLineEditor::Execute(int tag, bool checked) {
  const bool viewChanged = TkboViewEditor::Execute(tag, checked);
  const bool lineSelected =
      kboForEachModifiable(*this, TkboCustomLineView::StaticClassInfo(), [&](TkboComponent& object) {
        auto& line = static_cast<TkboCustomLineView&>(object);
        if (tag == ltDiagonal) line.SetDiagonal(checked);
        if (tag == ltStretch) line.SetStretchMode(checked ? smMaxHeight : smDontStretch);
      });
  return viewChanged || lineSelected;
}
