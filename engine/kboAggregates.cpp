/*
 * Owns the aggregate items of a run and passes the engine's calls on to them. CollectPage walks
 * the bands of a page and makes an item for each call it finds, tied to the data band that feeds
 * it and the band that prints it. From then on AddValue and Rollback choose items by the feeding
 * band, GetValue and ResetBand by the printing band, and the keep and clear operations go to the
 * whole list. CollectPage only appends, so Clear has to come before a page is collected anew.
 */
#include "engine/kboAggregates.h"

#include "engine/kboAggregateScan.h"
#include "model/data/kboVariables.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"

TkboAggregateList::~TkboAggregateList() { Clear(); }

void TkboAggregateList::Clear() { FItems.clear(); }

void TkboAggregateList::CollectPage(TkboReportPage* page) {
  for (TkboBand* band : page->MasterBands()) ScanDataBand(band);
  for (TkboBand* band : page->VMasterBands()) ScanDataBand(band);
  // The page-level footers take the first master band as the default source of their calls;
  // without one they get no items.
  if (page->MasterBands().isEmpty()) return;
  TkboBand* first = page->MasterBands().first();
  ScanBand(page->FindBand(TkboPageFooter::StaticClassInfo()), first);
  ScanBand(page->FindBand(TkboColumnFooter::StaticClassInfo()), first);
  ScanBand(page->FindBand(TkboReportSummary::StaticClassInfo()), first);
}

void TkboAggregateList::ScanDataBand(TkboBand* band) {
  auto* data = kbo::As<TkboDataBand>(band);
  if (!data) return;
  ScanBand(data->Footer, data);
  // Calls in a group footer are fed by the data band, not by the group header, since it is the
  // data band's records that are added up.
  if (data->Group)
    for (TkboBand* header : data->Group->SubBands())
      if (auto* group = kbo::As<TkboGroupHeader>(header)) ScanBand(group->Footer, data);
  for (TkboBand* detail : data->SubBands()) ScanDataBand(detail);
  if (data->Vertical()) ScanBand(data, data);
}

void TkboAggregateList::ScanBand(TkboBand* band, TkboBand* dataBand) {
  for (TkboBand* b = band; b; b = b->Child())
    for (TkboComponent* obj : b->Objects())
      if (auto* memo = kbo::As<TkboCustomMemoView>(obj)) ScanMemo(memo, dataBand);
}

void TkboAggregateList::ScanMemo(TkboCustomMemoView* memo, TkboBand* dataBand) {
  if (!memo->AllowExpressions()) return;
  TkboReport* report = FReport;
  const auto variableText = [report](const QString& name, QString& text) {
    const int index = report->Variables()->IndexOf(name);
    if (index < 0) return false;
    text = VarToStr(report->Variables()->Items(index)->Value());
    return true;
  };
  const auto isField = [report](const QString& name) {
    TkboDataSet* dataSet = nullptr;
    QString field;
    report->GetDatasetAndField(name, dataSet, field);
    return dataSet && !field.isEmpty();
  };
  // Items are made inside the try as well: a wrong number of arguments or a bad flag shows only
  // when the call is taken apart, and that error needs the object's name too.
  try {
    // A new scan for each text object, so the step limit starts afresh and a variable used by two
    // objects yields its calls for both.
    TkboAggregateScan scan(variableText, isField);
    scan.ScanText(memo->GetText(), memo->ExpressionDelimiters());
    for (const QString& call : scan.Calls()) AddAggregateItem(call, memo, dataBand);
  } catch (const EkboAggregateError& e) {
    throw EkboAggregateError(QStringLiteral("%1: %2").arg(memo->Name(), e.Message()));
  }
}

void TkboAggregateList::AddAggregateItem(const QString& callText, TkboCustomMemoView* memo,
                                         TkboBand* dataBand) {
  const TkboAggregateCall call = kboParseAggregateCall(callText);
  auto item = std::make_unique<TkboAggregateItem>();
  item->Func = call.Func;
  item->Expression = call.Expression;
  item->DataBand = dataBand;
  // A name that finds nothing leaves the default band.
  if (TkboComponent* named = call.BandName.isEmpty() ? nullptr : FReport->FindObject(call.BandName)) {
    item->DataBand = kbo::As<TkboDataBand>(named);
    if (!item->DataBand)
      throw EkboAggregateError(
          QStringLiteral("%1 names %2, which is no data band").arg(callText, call.BandName));
  }
  // The flags are bits: 1 takes hidden records in, 2 keeps the total running, 3 does both.
  item->CountInvisible = call.Flags & 1;
  item->DontReset = call.Flags & 2;
  item->Report = FReport;
  item->ParentBand = kbo::As<TkboBand>(memo->Parent());
  // A total moved from a footer or summary into a vertical band prints with
  // that footer: its values are asked for and reset there, per column.
  if (TkboBand* home = memo->HomeBand; home && item->ParentBand && item->ParentBand->Vertical() &&
                                       (kbo::As<TkboReportSummary>(home) || kbo::As<TkboPageFooter>(home) ||
                                        kbo::As<TkboFooter>(home) || kbo::As<TkboGroupFooter>(home)))
    item->ParentBand = home;
  // Decided after the switch to the home band, so a total moved out of a page footer still takes
  // part in StartKeep and EndKeep.
  item->IsPageFooter = kbo::As<TkboPageFooter>(item->ParentBand) != nullptr;
  item->CallText = callText;
  item->MemoName = memo->Name();
  item->Reset();
  FItems.push_back(std::move(item));
}

void TkboAggregateList::AddValue(TkboBand* dataBand, int column) {
  for (const auto& item : FItems)
    if (item->DataBand == dataBand) {
      // The item keeps the column for Add, which files the value under it; column 0 leads to the
      // keep accumulators or the totals.
      item->VColumn = column;
      item->AddValue();
    }
}

Variant TkboAggregateList::GetValue(TkboBand* parentBand, int column, const QString& name,
                                    const QString& expression, TkboBand* band, int flags) {
  const TkboAggregateFunction func = kboAggregateFunction(name);
  const QString expr = expression.trimmed();
  // An item is recognised by the parts of its call, so these must agree with what the parser
  // stored. COUNT items have an empty expression, and the caller must pass an empty one for them.
  // A null band accepts an item fed by any band, and the first match answers.
  for (const auto& item : FItems)
    if (item->ParentBand == parentBand && item->Func == func &&
        item->Expression.compare(expr, Qt::CaseInsensitive) == 0 && (!band || item->DataBand == band) &&
        item->CountInvisible == bool(flags & 1) && item->DontReset == bool(flags & 2)) {
      item->VColumn = column;
      return item->GetValue();
    }
  return Null();
}

void TkboAggregateList::ResetBand(TkboBand* band) {
  for (const auto& item : FItems)
    if (item->ParentBand == band) item->Reset();
}

// Goes back one step only: an item saves its totals before each addition to them, so a second call
// in a row changes nothing more.
void TkboAggregateList::Rollback(TkboBand* dataBand) {
  for (const auto& item : FItems)
    if (item->DataBand == dataBand) item->Rollback();
}

void TkboAggregateList::StartKeep() {
  // No choice by band is needed here, as items that do not print in a page footer ignore the call.
  for (const auto& item : FItems) item->StartKeep();
}

void TkboAggregateList::EndKeep() {
  for (const auto& item : FItems) item->EndKeep();
}

void TkboAggregateList::ClearValues() {
  // Clear and not Reset, which would let a running total go on into the next pass: 10 records
  // would then count as 20.
  for (const auto& item : FItems) item->Clear();
}
