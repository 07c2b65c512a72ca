/*
 * Opens the designer's dialogs on property values and carries the accepted result to the edited
 * objects. Most Edit methods go through Open, which answers false when the designer or object is
 * missing or the dialog is not accepted, and they then return without writing. What follows an
 * accepted dialog depends on what it was given: a temporary copy has to be written back, while an
 * object edited in place needs nothing more unless others share the choice.
 */
#include "designtools/propeditors/kboDialogEditors.h"

#include "designer/dialogs/kboEditStrings.h"
#include "designer/seams/kboDialogOpeners.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboFormat.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboMemoView.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboMemoProperty, c) {}
KBO_CLASS_INFO(TkboFrameProperty, c) {}
KBO_CLASS_INFO(TkboFillProperty, c) {}
KBO_CLASS_INFO(TkboPictureProperty, c) {}
KBO_CLASS_INFO(TkboBitmapProperty, c) {}
KBO_CLASS_INFO(TkboStringsProperty, c) {}
KBO_CLASS_INFO(TkboDisplayFormatProperty, c) {}

namespace {

// Opens a dialog of the editor's designer on Object; false without either.
bool Open(const TkboPropertyEditor& editor, TkboDesignerDialog dialog, TObject* object) {
  // The order matters: the designer is dereferenced only after both pointers are known to be set.
  return editor.Designer() && object && kboOpenDialog(dialog, *editor.Designer(), object);
}

// An object that is not a component carries no restrictions here, so it counts as modifiable.
bool MayModify(const TObject* obj) {
  const auto* component = kbo::As<const TkboComponent>(obj);
  return !component || !component->Restrictions().Contains(rfDontModify);
}

}  // namespace

bool TkboMemoProperty::Edit() { return Open(*this, TkboDesignerDialog::ddMemo, GetComponent()); }

bool TkboFrameProperty::Edit() {
  const auto frame = kbo::CopyOf(kbo::As<TkboFrame>(GetObjValue()));
  if (!Open(*this, TkboDesignerDialog::ddFrame, frame.get())) return false;
  // A property without a setter is skipped. The frame passed is a temporary that ends with this
  // method.
  for (int i = 0; i < Count(); ++i)
    if (MayModify(Components(i)) && Props(i)->SetObj) Props(i)->SetObj(Components(i), frame.get());
  return true;
}

bool TkboFillProperty::Edit() {
  // The fill dialog shows the object's fill and writes the chosen one back.
  TObject* first = GetComponent();
  if (!Open(*this, TkboDesignerDialog::ddFill, first)) return false;
  // Read only now, since the dialog has changed the first object's fill. A copy is passed because
  // the setter reaches that object too, and its own fill would otherwise be both source and
  // target.
  const auto fill = kbo::CopyOf(kbo::As<TkboCustomFill>(GetObjValue()));
  SetObjValue(fill.get());
  return true;
}

QString TkboPictureProperty::GetValue() const {
  const auto* picture = kbo::As<TPicture>(GetObjValue());
  // A picture may exist without a graphic, or with an empty one; each test guards the next against
  // null.
  const bool empty = !picture || !picture->Graphic() || picture->Graphic()->Empty();
  return kboGet(empty ? "prNotAssigned" : "prPict");
}

bool TkboPictureProperty::Edit() { return Open(*this, TkboDesignerDialog::ddPicture, GetObjValue()); }

QString TkboBitmapProperty::GetValue() const { return kboGet("prPict"); }

bool TkboBitmapProperty::Edit() {
  auto* bitmap = kbo::As<TBitmap>(GetObjValue());
  if (!bitmap) return false;
  // The picture dialog gets a TPicture, so the bitmap travels inside a temporary one. Assign
  // brings the result back into the same TBitmap, whose address stays valid for its owner.
  const auto picture = kbo::MakeOwned<TPicture>();
  picture->Bitmap()->Assign(bitmap);
  if (!Open(*this, TkboDesignerDialog::ddPicture, picture.get())) return false;
  bitmap->Assign(picture->Bitmap());
  return true;
}

bool TkboStringsProperty::Edit() {
  auto* lines = kbo::As<TStrings>(GetObjValue());
  return lines && kboEditLines(*lines, Designer());
}

bool TkboDisplayFormatProperty::Edit() {
  // The dialog writes its choice into the object it shows; that object takes
  // it back below like the others, unless it may not be modified.
  auto* first = kbo::As<TkboCustomMemoView>(GetComponent());
  if (!first) return false;
  const auto before = kbo::MakeOwned<TkboFormatCollection>();
  before->Assign(first->Formats());
  if (!Open(*this, TkboDesignerDialog::ddDisplayFormat, first)) return false;
  // The choice is saved before the next step overwrites it with the old formats.
  const auto chosen = kbo::MakeOwned<TkboFormatCollection>();
  chosen->Assign(first->Formats());
  first->Formats()->Assign(before.get());
  // Starts at 0 so that the first object gets the choice by the same rule. With three text objects
  // of which the first is locked, the first keeps its old formats and the other two take the new
  // ones.
  for (int i = 0; i < Count(); ++i) {
    auto* memo = kbo::As<TkboCustomMemoView>(Components(i));
    if (memo && MayModify(memo)) memo->Formats()->Assign(chosen.get());
  }
  return true;
}
