#include "designer/core/kboDesignerCore.h"

#include "designer/undo/kboUndoBuffer.h"
#include "designer/window/kboDesignerUnits.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPictureCache.h"

TkboDesignerCore::TkboDesignerCore(TkboCustomDesigner& designer)
    : FDesigner(designer),
      FPictureCache(std::make_unique<TkboPictureCache>()),
      FUndoBuffer(std::make_unique<TkboUndoBuffer>()) {
  FUndoBuffer->SetPictureCache(FPictureCache.get());
}

TkboDesignerCore::~TkboDesignerCore() = default;

TkboReport* TkboDesignerCore::Report() const { return FDesigner.Report(); }
TkboPage* TkboDesignerCore::Page() const { return FDesigner.Page(); }
bool TkboDesignerCore::IsPreviewDesigner() const { return FDesigner.IsPreviewDesigner(); }
QList<TkboComponent*>& TkboDesignerCore::Objects() const { return FDesigner.Objects(); }
QList<TkboComponent*>& TkboDesignerCore::SelectedObjects() const { return FDesigner.SelectedObjects(); }

// The page and the report are found again without a name of their own.
QStringList TkboDesignerCore::SelectionNames() const {
  QStringList names;
  for (TkboComponent* c : SelectedObjects())
    if (c && c != Page() && !c->Name().isEmpty() && !kbo::As<TkboReport>(c)) names << c->Name();
  return names;
}

QList<TkboComponent*> TkboDesignerCore::ObjectsNamed(const QStringList& names) const {
  QList<TkboComponent*> found;
  for (const QString& name : names)
    for (TkboComponent* c : Objects())
      if (c->Name() == name && !kbo::As<TkboPage>(c)) {
        found << c;
        break;
      }
  return found;
}

// The values come as the reader checked them; the zoom is held as its
// setter holds it.
void TkboDesignerCore::SetSettings(const TkboDesignerSettings& value) {
  FSettings = value;
  SetScale(value.Scale);
}

void TkboDesignerCore::SetScale(double value) { FSettings.Scale = kboClampScale(value); }

void TkboDesignerCore::SetCmGridSize(double value) {
  if (value > 0) FSettings.Grid1 = value;
}
void TkboDesignerCore::SetInchGridSize(double value) {
  if (value > 0) FSettings.Grid2 = value;
}
void TkboDesignerCore::SetPixelGridSize(double value) {
  if (value > 0) FSettings.Grid3 = value;
}
void TkboDesignerCore::SetDialogGridSize(double value) {
  if (value > 0) FSettings.Grid4 = value;
}

void TkboDesignerCore::SetScriptFont(const QString& name, int size) {
  FSettings.ScriptFontName = name;
  FSettings.ScriptFontSize = size;
}

double TkboDesignerCore::mmToUnits(double value, bool isHorizontal) const {
  return kboMmToUnits(FUnits, value, isHorizontal);
}

double TkboDesignerCore::UnitsTomm(double value, bool isHorizontal) const {
  return kboUnitsTomm(FUnits, value, isHorizontal);
}

TkboUnitGrid TkboDesignerCore::UnitGrid() const {
  return kboUnitGrid(FUnits, {FSettings.Grid1, FSettings.Grid2, FSettings.Grid3});
}

QList<TObject*> kboAsObjects(const QList<TkboComponent*>& list) {
  return QList<TObject*>(list.begin(), list.end());
}
