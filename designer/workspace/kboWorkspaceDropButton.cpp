// The drop button of a text object in a data band whose data set has
// fields, and the list of those fields it opens: a chosen field becomes the
// text's data field.
#include "designer/workspace/kboReportWorkspaceModel.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboDataBand.h"
#include "platform/kernel/kboStringList.h"

namespace {
constexpr double DropButtonSize = 16;
constexpr int ListWidth = 140, ListTop = 18, ListHeight = 162;
}  // namespace

TkboDataSet* TDesignerWorkspaceModel::BandDataSet(TkboMemoView* memo) const {
  if (!memo || !Objects().contains(memo)) return nullptr;
  auto* band = kbo::As<TkboDataBand>(memo->Parent());
  return band ? band->DataSet() : nullptr;
}

// The topmost text under the mouse that has fields to offer.
void TDesignerWorkspaceModel::HoverDropButton(double x, double y) {
  TkboMemoView* found = nullptr;
  const QList<TkboComponent*>& objects = Objects();
  for (qsizetype i = objects.size() - 1; i >= 0 && !found; --i) {
    auto* memo = kbo::As<TkboMemoView>(objects.at(i));
    if (!memo || !(memo->Left() <= x && x <= memo->Left() + memo->Width() - 4 && memo->AbsTop() <= y &&
                   y <= memo->AbsTop() + memo->Height()))
      continue;
    TkboDataSet* dataSet = BandDataSet(memo);
    if (dataSet && dataSet->FieldsCount() > 0) found = memo;
  }
  if (found == FDropButtonMemo.get()) return;
  FDropButtonMemo = found;
  Update();
}

bool TDesignerWorkspaceModel::OnDropButton(double x, double y) const {
  if (!Objects().contains(FDropButtonMemo.get())) return false;
  const double right = FDropButtonMemo->Left() + FDropButtonMemo->Width(), top = FDropButtonMemo->AbsTop();
  return right - DropButtonSize <= x && x <= right && top <= y && y <= top + DropButtonSize;
}

// Below the button, right-aligned with the text, never left of the workspace.
void TDesignerWorkspaceModel::OpenFieldList() {
  TkboDataSet* dataSet = BandDataSet(FDropButtonMemo.get());
  if (!dataSet) return;
  const int y0 = ToPixel(FDropButtonMemo->AbsTop());
  const int x1 = ToPixel(FDropButtonMemo->Left() + FDropButtonMemo->Width());
  TkboFieldListRequest request;
  request.Bounds = QRect(std::max(0, x1 - ListWidth), y0 + ListTop, ListWidth, ListHeight);
  TStringList fields;
  dataSet->GetFieldList(fields);
  for (int i = 0; i < fields.Count(); ++i) request.Fields << fields.Strings(i);
  request.Selected = int(request.Fields.indexOf(FDropButtonMemo->DataField()));
  FFieldListMemo = FDropButtonMemo;
  FFieldListShown = true;
  if (ShowFieldList) ShowFieldList(request);
}

void TDesignerWorkspaceModel::ChooseField(const QString& field) {
  TkboMemoView* memo = FFieldListMemo.get();
  TkboDataSet* dataSet = BandDataSet(memo);
  if (CloseFieldList) CloseFieldList();
  FieldListClosed();
  if (!dataSet) return;
  memo->SetDataSet(dataSet);
  memo->SetDataField(field);
  Modified = true;
  NotifyModified();
}

void TDesignerWorkspaceModel::FieldListClosed() {
  FFieldListShown = false;
  FFieldListMemo = nullptr;
}
