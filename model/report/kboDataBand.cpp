/*
 * Publishes the data band's properties and keeps its record sources consistent. A band refers to a
 * dataset it does not own, together with that dataset's name, and owns a counter that follows
 * RowCount. The setters update each pair in one step, so fields should not be written around them.
 */
#include "model/report/kboDataBand.h"

#include "model/data/kboDataSet.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboDataBand, c) {
  using D = TkboDataBand;
  c.prop("Columns", &D::Columns, &D::Columns).def(0);
  c.prop("ColumnWidth", &D::ColumnWidth, &D::ColumnWidth);
  c.prop("ColumnGap", &D::ColumnGap, &D::ColumnGap);
  c.prop("DataSet", &D::DataSet, &D::SetDataSet);
  c.prop("DataSetName", &D::GetDataSetName, &D::SetDataSetName);
  c.prop("Filter", &D::Filter, &D::Filter);
  c.prop("FooterAfterEach", &D::FooterAfterEach, &D::FooterAfterEach).def(false);
  c.prop("KeepFooter", &D::KeepFooter, &D::KeepFooter).def(false);
  c.prop("KeepHeader", &D::KeepHeader, &D::KeepHeader).def(false);
  c.prop("KeepTogether", &D::KeepTogether, &D::KeepTogether).def(false);
  c.prop("PrintIfDetailEmpty", &D::PrintIfDetailEmpty, &D::PrintIfDetailEmpty).def(false);
  // Written through the setter, so that a value set by property name reaches the counter too.
  c.prop("RowCount", &D::RowCount, &D::SetRowCount).def(0);
  c.prop("OnMasterDetail", &D::OnMasterDetail, &D::OnMasterDetail).event("TkboNotifyEvent");
  for (const char* name : {"AllowSplit", "Child", "KeepChild", "OutlineText", "PrintChildIfInvisible",
                           "StartNewPage", "Stretched"})
    c.publish(name);
}

// The six levels add no properties to those of the common base.
KBO_CLASS_INFO(TkboMasterData, c) {}
KBO_CLASS_INFO(TkboDetailData, c) {}
KBO_CLASS_INFO(TkboSubdetailData, c) {}
KBO_CLASS_INFO(TkboDataBand4, c) {}
KBO_CLASS_INFO(TkboDataBand5, c) {}
KBO_CLASS_INFO(TkboDataBand6, c) {}

TkboDataBand::TkboDataBand(TComponent* owner)
    : TkboBand(owner), FVirtualDataSet(kbo::MakeOwned<TkboUserDataSet>(nullptr)) {
  FVirtualDataSet->SetRangeEnd(reCount);
}

TkboDataBand::~TkboDataBand() = default;

QString TkboDataBand::GetDescription() const { return kboResources().Get(QStringLiteral("obDataBand")); }

void TkboDataBand::Notification(TComponent* component, TOperation operation) {
  TkboBand::Notification(component, operation);
  // Only the pointer is dropped. The stored name stays, so GetDataSetName still answers it.
  if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

void TkboDataBand::SetDataSet(TkboDataSet* value) {
  SetReference(FDataSet, value);
  FDataSetName = value ? value->UserName() : QString();
}

QString TkboDataBand::GetDataSetName() const { return FDataSet ? FDataSet->UserName() : FDataSetName; }

void TkboDataBand::SetDataSetName(const QString& value) {
  // Stored before the lookup, so a name that finds no dataset is kept.
  FDataSetName = value;
  SetReference(FDataSet, FindDataSet(nullptr, value));
}

void TkboDataBand::SetRowCount(int value) {
  FRowCount = value;
  FVirtualDataSet->SetRangeEndCount(value);
}

void TkboDataBand::SetCurColumn(int n) {
  // With Columns 3, width 100 and gap 10, column 3 lies at 220, and asking for 4 gives column 1 at
  // 0. With Columns 0 every positive n ends as 1. Values below 1 are not adjusted.
  if (Columns < n) n = 1;
  FCurColumn = n;
  // Column 1 starts a new row, so the bottom reached by the previous row is forgotten.
  if (n == 1) MaxColumnBottom = 0;
  FLeft = (ColumnWidth + ColumnGap) * (n - 1);
}
