/*
 * Holds the state of one open design and announces changes to it by Qt signals. The page, its
 * objects and the selection stay in FDesigner, while the settings, the units shown, the undo
 * buffer and the picture cache are kept here. A setter stores its value first and emits
 * afterwards, so a slot that reads back sees the new state. Selection changes also pass through
 * NoteSelection, which maintains the "before" half of the pair TakeChangeSelection hands out for
 * an undo step; SettleSelection then opens the next step.
 */
#include "designer/core/kboDesignerCore.h"

#include <QHash>
#include <algorithm>

#include "designer/core/kboDesignerUnits.h"
#include "designer/undo/kboUndoBuffer.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPictureCache.h"

// FPictureCache is declared ahead of FUndoBuffer, so it exists when the buffer gets its raw
// pointer and is destroyed after the buffer. Swapping the two members would leave the buffer
// holding a dead pointer during destruction.
TkboDesignerCore::TkboDesignerCore(TkboCustomDesigner& designer)
    : FDesigner(designer),
      FPictureCache(std::make_unique<TkboPictureCache>()),
      FUndoBuffer(std::make_unique<TkboUndoBuffer>()) {
  FUndoBuffer->SetPictureCache(FPictureCache.get());
}

// Defined here because the header only forward-declares TkboPictureCache, and unique_ptr needs the
// complete type to delete it.
TkboDesignerCore::~TkboDesignerCore() = default;

TkboReport* TkboDesignerCore::Report() const { return FDesigner.Report(); }
TkboPage* TkboDesignerCore::Page() const { return FDesigner.Page(); }
bool TkboDesignerCore::IsPreviewDesigner() const { return FDesigner.IsPreviewDesigner(); }
const kbo::WeakList<TkboComponent>& TkboDesignerCore::Objects() const { return FDesigner.Objects(); }
const kbo::WeakList<TkboComponent>& TkboDesignerCore::SelectedObjects() const {
  return FDesigner.SelectedObjects();
}

int TkboDesignerCore::PageIndex() const {
  for (int i = 0; i < Report()->PagesCount(); ++i)
    if (Report()->Pages(i) == Page()) return i;
  return -1;
}

// Null passes the check, since it stands for the code page. An object of a wrong kind is recorded
// in the report's errors and the old page stays, with no PageChanged.
void TkboDesignerCore::SetPage(TkboPage* value) {
  if (value && !kbo::As<TkboReportPage>(value) && !kbo::As<TkboDataPage>(value) &&
      !kbo::As<TkboDialogPage>(value)) {
    Report()->Errors().Add(QStringLiteral("Page object is not page"));
    return;
  }
  // The abstract designer only keeps the page; the views show it.
  FDesigner.TkboCustomDesigner::SetPage(value);
  emit PageChanged();
}

void TkboDesignerCore::AddObject(TkboComponent* value) { FDesigner.Objects().append(value); }

// Taken out of both lists, so that the selection never names an object the page has lost. Nothing
// is emitted here, even when the selection shrinks.
void TkboDesignerCore::RemoveObject(TkboComponent* value) {
  FDesigner.Objects().removeAll(value);
  FDesigner.SelectedObjects().removeAll(value);
}

void TkboDesignerCore::SetSelection(const QList<TkboComponent*>& value, const QObject* sender) {
  FDesigner.SelectedObjects() = value;
  NoteSelection();
  emit SelectionChanged(sender);
}

// Names that are not found are skipped: of "Memo1" and "Memo9" with only Memo1 on the page, Memo1
// alone is selected.
bool TkboDesignerCore::SelectNamed(const QStringList& names) {
  const QList<TkboComponent*> found = ObjectsNamed(names);
  if (!Page() || found.isEmpty()) return false;
  SetSelection(found);
  return true;
}

void TkboDesignerCore::AnnounceSelection(const QObject* sender) {
  NoteSelection();
  emit SelectionChanged(sender);
}

// Moves FSelectionBefore only when every selected name is in FSettledNames. With Memo1 settled and
// selected, inserting and selecting Memo2 leaves the "before" selection at Memo1. An empty
// selection passes the test and is remembered as empty.
void TkboDesignerCore::NoteSelection() {
  QStringList names = SelectionNames();
  if (std::all_of(names.cbegin(), names.cend(),
                  [this](const QString& name) { return FSettledNames.contains(name); }))
    FSelectionBefore = std::move(names);
}

// The pair must be built before SettleSelection, which overwrites FSelectionBefore. After
// inserting Memo2 with Memo1 selected, this returns Memo1 and Memo2, and Memo2 becomes the start
// of the next change.
TkboUndoSelection TkboDesignerCore::TakeChangeSelection() {
  TkboUndoSelection selection{FSelectionBefore, SelectionNames()};
  SettleSelection();
  return selection;
}

// Names come from the whole report, not the page alone, so selecting on another page still counts
// as settled. Without a report the set stays empty and only an empty selection passes
// NoteSelection.
void TkboDesignerCore::SettleSelection() {
  FSettledNames.clear();
  if (Report())
    for (TkboComponent* c : Report()->AllObjects()) FSettledNames.insert(c->Name());
  FSelectionBefore = SelectionNames();
}

void TkboDesignerCore::Modify(const QObject* sender) { emit Modified(sender); }

// The page and the report are found again without a name of their own.
QStringList TkboDesignerCore::SelectionNames() const {
  QStringList names;
  for (TkboComponent* c : SelectedObjects())
    if (c && c != Page() && !c->Name().isEmpty() && !kbo::As<TkboReport>(c)) names << c->Name();
  return names;
}

// By a table of the page's objects: a selection of all of them is found in
// the time of one walk.
QList<TkboComponent*> TkboDesignerCore::ObjectsNamed(const QStringList& names) const {
  if (names.isEmpty()) return {};
  QHash<QString, TkboComponent*> byName;
  // The first object of a name wins; later ones with the same name are not reachable here.
  for (TkboComponent* c : Objects())
    if (!kbo::As<TkboPage>(c) && !byName.contains(c->Name())) byName.insert(c->Name(), c);
  QList<TkboComponent*> found;
  // The result follows the order of the names asked for, not the order on the page.
  for (const QString& name : names)
    if (TkboComponent* c = byName.value(name)) found << c;
  return found;
}

// T is deduced from both the field and the value, so a setter whose parameter type differs from
// its field does not compile.
template <typename T>
void TkboDesignerCore::Change(T TkboDesignerSettings::*field, T value, TkboDesignerSetting setting) {
  FSettings.*field = value;
  Changed(setting);
}

// The values come as the reader checked them; the zoom is held as its
// setter holds it.
void TkboDesignerCore::SetSettings(const TkboDesignerSettings& value) {
  // Everything is stored before the first signal, so a view that reads several settings at once
  // never sees a mix of old and new. The loop below relies on the enumerators being contiguous,
  // with ShowStartup the last.
  FSettings = value;
  FSettings.Scale = kboClampScale(value.Scale);
  // The units shown are the page's, not a value of the file.
  for (int s = int(TkboDesignerSetting::Scale); s <= int(TkboDesignerSetting::ShowStartup); ++s)
    if (TkboDesignerSetting(s) != TkboDesignerSetting::Units) Changed(TkboDesignerSetting(s));
}

void TkboDesignerCore::SetScale(double value) {
  Change(&TkboDesignerSettings::Scale, kboClampScale(value), TkboDesignerSetting::Scale);
}
void TkboDesignerCore::SetShowGrid(bool value) {
  Change(&TkboDesignerSettings::ShowGrid, value, TkboDesignerSetting::ShowGrid);
}
void TkboDesignerCore::SetGridAlign(bool value) {
  Change(&TkboDesignerSettings::GridAlign, value, TkboDesignerSetting::GridAlign);
}
void TkboDesignerCore::SetShowRulers(bool value) {
  Change(&TkboDesignerSettings::ShowRulers, value, TkboDesignerSetting::ShowRulers);
}
void TkboDesignerCore::SetShowGuides(bool value) {
  Change(&TkboDesignerSettings::ShowGuides, value, TkboDesignerSetting::ShowGuides);
}

// Zero, a negative step or a NaN is dropped without a signal. The four grid setters share
// GridSizes, so a view cannot tell from the signal which step changed.
void TkboDesignerCore::SetCmGridSize(double value) {
  if (value > 0) Change(&TkboDesignerSettings::Grid1, value, TkboDesignerSetting::GridSizes);
}
void TkboDesignerCore::SetInchGridSize(double value) {
  if (value > 0) Change(&TkboDesignerSettings::Grid2, value, TkboDesignerSetting::GridSizes);
}
void TkboDesignerCore::SetPixelGridSize(double value) {
  if (value > 0) Change(&TkboDesignerSettings::Grid3, value, TkboDesignerSetting::GridSizes);
}
void TkboDesignerCore::SetDialogGridSize(double value) {
  if (value > 0) Change(&TkboDesignerSettings::Grid4, value, TkboDesignerSetting::GridSizes);
}

// The name is stored directly and only the size goes through Change: one signal covers both, and
// the name is already new when it arrives.
void TkboDesignerCore::SetScriptFont(const QString& name, int size) {
  FSettings.ScriptFontName = name;
  Change(&TkboDesignerSettings::ScriptFontSize, size, TkboDesignerSetting::ScriptFont);
}
void TkboDesignerCore::SetMemoFont(const QString& name, int size) {
  FSettings.MemoFontName = name;
  Change(&TkboDesignerSettings::MemoFontSize, size, TkboDesignerSetting::MemoFont);
}
// Announced as MemoFont, as this option has no enumerator of its own.
void TkboDesignerCore::SetUseObjectFont(bool value) {
  Change(&TkboDesignerSettings::UseObjectFont, value, TkboDesignerSetting::MemoFont);
}
void TkboDesignerCore::SetWorkspaceColor(TColor value) {
  Change(&TkboDesignerSettings::WorkspaceColor, value, TkboDesignerSetting::WorkspaceColor);
}
void TkboDesignerCore::SetToolsColor(TColor value) {
  Change(&TkboDesignerSettings::ToolsColor, value, TkboDesignerSetting::ToolsColor);
}
void TkboDesignerCore::SetGridLCD(bool value) {
  Change(&TkboDesignerSettings::GridLCD, value, TkboDesignerSetting::GridLCD);
}
void TkboDesignerCore::SetEditAfterInsert(bool value) {
  Change(&TkboDesignerSettings::EditAfterInsert, value, TkboDesignerSetting::EditAfterInsert);
}
void TkboDesignerCore::SetFreeBands(bool value) {
  Change(&TkboDesignerSettings::FreeBands, value, TkboDesignerSetting::FreeBands);
}
void TkboDesignerCore::SetBandsGap(int value) {
  Change(&TkboDesignerSettings::BandsGap, value, TkboDesignerSetting::BandsGap);
}
void TkboDesignerCore::SetShowBandCaptions(bool value) {
  Change(&TkboDesignerSettings::ShowBandCaptions, value, TkboDesignerSetting::ShowBandCaptions);
}
void TkboDesignerCore::SetDropFields(bool value) {
  Change(&TkboDesignerSettings::DropFields, value, TkboDesignerSetting::DropFields);
}
void TkboDesignerCore::SetShowStartup(bool value) {
  Change(&TkboDesignerSettings::ShowStartup, value, TkboDesignerSetting::ShowStartup);
}

// Sets the units shown only; the stored FSettings.Units is changed by SetReportPageUnits, which
// emits nothing.
void TkboDesignerCore::SetUnits(TkboDesignerUnits value) {
  FUnits = value;
  Changed(TkboDesignerSetting::Units);
}

double TkboDesignerCore::mmToUnits(double value, bool isHorizontal) const {
  return kboMmToUnits(FUnits, value, isHorizontal);
}

double TkboDesignerCore::UnitsTomm(double value, bool isHorizontal) const {
  return kboUnitsTomm(FUnits, value, isHorizontal);
}

// Grid4, the dialog pages' step, is not passed on, so this grid never reflects it.
TkboUnitGrid TkboDesignerCore::UnitGrid() const {
  return kboUnitGrid(FUnits, {FSettings.Grid1, FSettings.Grid2, FSettings.Grid3});
}

QList<TObject*> kboAsObjects(const QList<TkboComponent*>& list) {
  return QList<TObject*>(list.begin(), list.end());
}
