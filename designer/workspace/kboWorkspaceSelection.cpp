// The selection operations of the workspace model: counting, bounds,
// groups, editing and deletion.
#include <algorithm>

#include "designer/workspace/kboWorkspaceModel.h"
#include "model/kernel/kboComponent.h"
#include "model/report/kboPage.h"
#include "platform/kernel/kboException.h"

int TkboWorkspaceModel::SelectedCount() const {
  const int count = int(FSelectedObjects.size());
  if (count == 1) {
    TkboComponent* only = FSelectedObjects.first();
    if (only == FPage || only->AsReport()) return 0;
  }
  return count;
}

// One object as several, in page coordinates: what the status bar shows
// and the rulers mark, for a memo in a band as for two in different bands.
TkboRect TkboWorkspaceModel::GetSelectionBounds() const {
  TkboRect r{1e10, 1e10, -1e10, -1e10};
  for (const TkboComponent* c : FSelectedObjects) {
    r.Left = std::min(r.Left, c->AbsLeft());
    r.Top = std::min(r.Top, c->AbsTop());
    r.Right = std::max(r.Right, c->AbsLeft() + c->Width());
    r.Bottom = std::max(r.Bottom, c->AbsTop() + c->Height());
  }
  return {r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
}

TkboComponent* TkboWorkspaceModel::RightBottomObject() const {
  TkboComponent* result = nullptr;
  double right = 0, bottom = 0;
  for (TkboComponent* c : FSelectedObjects) {
    const double r = c->AbsLeft() + c->Width(), b = c->AbsTop() + c->Height();
    if (r > right || (r == right && b > bottom)) {
      result = c;
      right = r;
      bottom = b;
    }
  }
  return result;
}

void TkboWorkspaceModel::UpdateSelection() {
  Call(Repaint);
  NotifyPosition();
}

void TkboWorkspaceModel::NotifyPosition() {
  if (OnNotifyPosition) OnNotifyPosition(SelectedCount() ? GetSelectionBounds() : TkboRect{0, 0, 0, 0});
}

void TkboWorkspaceModel::SelectGroups() {
  const QList<TkboComponent*> selected = FSelectedObjects;
  for (TkboComponent* s : selected) {
    if (!kbo::As<TkboReportComponent>(s) || s->GroupIndex() == 0) continue;
    for (TkboComponent* c : FObjects)
      if (kbo::As<TkboReportComponent>(c) && c->GroupIndex() == s->GroupIndex() &&
          !FSelectedObjects.contains(c))
        FSelectedObjects.append(c);
  }
  Call(OnSelectionChanged);
  Call(UpdateControl);
}

void TkboWorkspaceModel::EditObject() {
  if (FSelectedObjects.size() == 1) Call(OnEdit);
}

void TkboWorkspaceModel::GroupSelection() {
  for (TkboComponent* c : FSelectedObjects) c->SetGroupIndex(0);
  int index = 1;
  while (
      std::any_of(FObjects.cbegin(), FObjects.cend(), [index](auto* c) { return c->GroupIndex() == index; }))
    ++index;
  for (TkboComponent* c : FSelectedObjects) c->SetGroupIndex(index);
}

void TkboWorkspaceModel::UngroupSelection() {
  for (TkboComponent* c : FSelectedObjects) c->SetGroupIndex(0);
}

void TkboWorkspaceModel::RemoveFromLists(TkboComponent* obj) {
  const QList<TkboComponent*> all = obj->AllObjects() << obj;
  for (TkboComponent* c : all) {
    FSelectedObjects.removeAll(c);
    FObjects.removeAll(c);
    FDrawFailures.removeAll(c);
  }
}

// The selection is walked from its first entry: objects that may not be
// deleted stay, an inherited object stops the walk with an error, the others
// leave both lists with their descendants and are freed. What was deleted is
// announced even when the walk stopped, so that undo and the modified flag
// see it; the page and the report are never deleted from here, whatever the
// selection holds.
void TkboWorkspaceModel::DeleteObjects() {
  if (SelectedCount() == 0) return;
  QString error;
  bool deleted = false;
  // Freeing a band frees what it holds: those drop out of the walk.
  for (const kbo::Weak<TkboComponent>& each : FSelectedObjects.References()) {
    TkboComponent* c = each.get();
    if (!c || c->AsPage() || c->AsReport() || c->Restrictions().Contains(rfDontDelete)) continue;
    if (c->IsAncestor()) {
      error = QStringLiteral("Could not delete %1, it was introduced in the ancestor report").arg(c->Name());
      break;
    }
    RemoveFromLists(c);
    TObject::Free(c);
    deleted = true;
  }
  if (FSelectedObjects.isEmpty() && FPage) FSelectedObjects.append(FPage);
  if (deleted || error.isEmpty()) {
    AdjustBands(true);
    Modified = true;
    NotifyModified();
    SelectGroups();
  }
  if (!error.isEmpty()) throw Exception(error);
}
