// What a memo does while the engine prints it, and the totals the prepared
// pages fill in when they draw or export it.
#include "model/data/kboDataSet.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboHold.h"

void TkboCustomMemoView::BeforePrint() {
  TkboStretcheable::BeforePrint();
  if (!IsDataField()) FSavedText.Assign(FMemo.get());
}

void TkboCustomMemoView::GetData() {
  TkboStretcheable::GetData();
  GetDisplayFormat();  // so that a display format always exists
  TkboReport* report = Report();
  if (IsDataField()) {
    TkboDataSet* dataSet = DataSet();
    if (dataSet->IsBlobField(DataField())) {
      dataSet->AssignBlobTo(DataField(), FMemo.get());
    } else {
      FValue = dataSet->GetValue(DataField());
      SetText(GetDisplayFormat()->Kind() != fkText ? FormatData(FValue)
                                                   : dataSet->GetDisplayText(DataField()));
      if (IsHiddenZero(FValue)) SetText(QString());
    }
  } else if (FAllowExpressions && report) {
    ExpandExpressions();
  }
  if (report) {
    report->SetLocalValue(FValue);
    for (int i = 0; i < FHighlights->Count(); ++i) {
      // Held across its condition, whose script may free it.
      const kbo::Hold<TkboHighlight> highlight(FHighlights->Items(i));
      if (highlight->Condition().trimmed().isEmpty()) continue;
      if (report->Calc(highlight->Condition()) == Variant(true) && !highlight->Freed()) {
        SaveHighlightState();
        ApplyHighlight(highlight.get());
        break;
      }
    }
  }
  if (FSuppressRepeated) {
    const Variant text(GetText());
    if (FLastValue == text)
      SetText(QString());
    else
      FLastValue = text;
  }
  // A memo flowing into itself would overwrite what it keeps.
  if (FFlowTo && FFlowTo != this) {
    InitPart();
    DrawPart();
    FFlowTo->SetText(PartText());
    FFlowTo->SetAllowExpressions(false);
  }
}

void TkboCustomMemoView::AfterPrint() {
  if (!IsDataField()) FMemo->Assign(&FSavedText);
  RestoreHighlightState();
  TkboStretcheable::AfterPrint();
}

// ---------------------------------------------------------------------------
// Highlights

void TkboCustomMemoView::ApplyHighlight(TkboHighlight* highlight) {
  if (!highlight) return;
  if (highlight->ApplyFont()) SetFont(highlight->Font());
  if (highlight->ApplyFill()) SetFill(highlight->Fill());
  if (highlight->ApplyFrame()) SetFrame(highlight->Frame());
  SetVisible(highlight->Visible());
}

void TkboCustomMemoView::ApplyPreviewHighlight() {
  if (FHighlights->Count() > 0 && FHighlights->Items(0)->Active()) ApplyHighlight(FHighlights->Items(0));
}

void TkboCustomMemoView::SaveHighlightState() {
  auto state = std::make_unique<THighlightState>();
  state->Fill.reset(kboCreateFill(GetFillType()));
  state->Fill->Assign(Fill());
  state->Font.Assign(Font());
  state->ParentFont = ParentFont();
  state->Frame.Assign(Frame());
  state->Visible = Visible();
  FHighlightState = std::move(state);
}

void TkboCustomMemoView::RestoreHighlightState() {
  if (!FHighlightState) return;
  const std::unique_ptr<THighlightState> state = std::move(FHighlightState);
  SetFill(state->Fill.get());
  // A memo that followed its parent's font does so again.
  if (state->ParentFont)
    SetParentFont(true);
  else
    SetFont(&state->Font);
  SetFrame(&state->Frame);
  SetVisible(state->Visible);
}

// ---------------------------------------------------------------------------
// Totals and copy names

bool TkboCustomMemoView::ExpandTotals(QString& text) const {
  bool found = false;
  // The next search starts after the inserted text, which is never scanned
  // again; case is ignored without upper-casing, which may change lengths.
  auto replaceAll = [&](QLatin1String macro, const QString& value) {
    for (qsizetype i = text.indexOf(macro, 0, Qt::CaseInsensitive); i >= 0;
         i = text.indexOf(macro, i + value.size(), Qt::CaseInsensitive)) {
      text.replace(i, macro.size(), value);
      found = true;
    }
  };
  replaceAll(QLatin1String("[TOTALPAGES#]"), QString::number(FTotalPages));
  if (text.contains(QLatin1String("[COPYNAME#]"), Qt::CaseInsensitive)) {
    const TkboVariables& variables = kboGlobalVariables();
    const QString name = QStringLiteral("CopyName%1").arg(FCopyNo);
    replaceAll(QLatin1String("[COPYNAME#]"),
               variables.IndexOf(name) >= 0 ? variables.GetVariable(name).AsString() : QString());
  }
  return found;
}

void TkboCustomMemoView::ReplaceTotals() {
  if (!FAllowExpressions) return;
  QString text = GetText();
  if (ExpandTotals(text)) SetText(text);
}

QString TkboCustomMemoView::GetComponentText() {
  QString text = GetText();
  if (FAllowExpressions) ExpandTotals(text);
  return text;
}
