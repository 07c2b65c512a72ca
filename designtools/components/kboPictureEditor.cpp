/*
 * Runs the picture dialog and offers the picture's Boolean properties as check items. The table
 * PictureItems serves both the menu and Execute, so a tag leads back to the property whose value
 * was shown. Execute passes the tag to the view editor first and then to every unprotected
 * selected picture.
 */
#include "designtools/components/kboPictureEditor.h"

#include "designer/seams/kboDesignerServices.h"
#include "designer/seams/kboDialogOpeners.h"
#include "designtools/components/kboCheckItems.h"
#include "model/objects/kboPictureView.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPictureEditor, c) {}

namespace {

// The tags 0 to 3 keep clear of the view editor's 50 to 54, so no choice acts in both places.
constexpr TkboCheckItem PictureItems[] = {
    {0, "pvAutoSize", "AutoSize"},
    {1, "mvStretch", "Stretched"},
    {2, "pvCenter", "Center"},
    {3, "pvAspect", "KeepAspectRatio"},
};

}  // namespace

bool TkboPictureEditor::Edit() {
  auto* picture = kbo::As<TkboPictureView>(Component());
  if (!picture || !Designer() || !kboOpenDialog(TkboDesignerDialog::ddPicture, *Designer(), picture))
    return false;
  // Without designer services or a picture cache this step is skipped, and the edit still counts
  // as a change.
  if (TkboDesignerServices* services = kboDesignerServices(Designer()); services && services->PictureCache())
    services->PictureCache()->AddPicture(picture);
  return true;
}

void TkboPictureEditor::GetMenuItems() {
  kboAddCheckItems(*this, PictureItems);
  AddItem(QStringLiteral("-"), -1, false);
  TkboViewEditor::GetMenuItems();
}

bool TkboPictureEditor::Execute(int tag, bool checked) {
  const bool viewChanged = TkboViewEditor::Execute(tag, checked);
  const bool pictureSelected = kboForEachModifiable(
      *this, TkboPictureView::StaticClassInfo(),
      [&](TkboComponent& picture) { kboApplyCheckItem(&picture, PictureItems, tag, checked); });
  return viewChanged || pictureSelected;
}
