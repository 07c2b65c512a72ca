/*
 * Tells the class registry which properties the bands other than data bands expose, and adds one
 * run-time piece, the difference text of a group header. Properties that a class does not declare
 * itself are published by name alone, while its own fields are bound through member pointers.
 * Every flag bound here declares a default equal to the field's initializer in the header, and the
 * two must be changed together. The table at the end gathers the class descriptors of these kinds
 * and of the six concrete data bands.
 */
#include "model/report/kboBandKinds.h"

#include "model/kernel/kboDiffText.h"
#include "model/report/kboDataBand.h"
#include "model/xml/kboXML.h"
#include "platform/kernel/kboClassBuilder.h"

namespace {

// Registers the names in the order of the list. Classes with properties of their own call it
// several times, so that these are registered between the published ones.
template <class T>
void Publish(kbo::ClassBuilder<T>& c, std::initializer_list<const char*> names) {
  for (const char* name : names) c.publish(name);
}

// What the title, the summary and the child band publish.
template <class T>
void PublishSplittable(kbo::ClassBuilder<T>& c) {
  Publish(c, {"AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible", "StartNewPage", "Stretched"});
}

}  // namespace

KBO_CLASS_INFO(TkboReportTitle, c) { PublishSplittable(c); }

KBO_CLASS_INFO(TkboReportSummary, c) { PublishSplittable(c); }

KBO_CLASS_INFO(TkboPageHeader, c) {
  Publish(c, {"Child", "PrintChildIfInvisible"});
  c.prop("PrintOnFirstPage", &TkboPageHeader::PrintOnFirstPage, &TkboPageHeader::PrintOnFirstPage).def(true);
  c.publish("Stretched");
}

KBO_CLASS_INFO(TkboPageFooter, c) {
  using F = TkboPageFooter;
  c.prop("PrintOnFirstPage", &F::PrintOnFirstPage, &F::PrintOnFirstPage).def(true);
  c.prop("PrintOnLastPage", &F::PrintOnLastPage, &F::PrintOnLastPage).def(true);
}

KBO_CLASS_INFO(TkboHeader, c) {
  Publish(c, {"AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible"});
  c.prop("ReprintOnNewPage", &TkboHeader::ReprintOnNewPage, &TkboHeader::ReprintOnNewPage).def(false);
  Publish(c, {"StartNewPage", "Stretched"});
}

KBO_CLASS_INFO(TkboFooter, c) {
  Publish(c, {"AllowSplit", "Child", "KeepChild", "PrintChildIfInvisible", "Stretched"});
}

KBO_CLASS_INFO(TkboGroupHeader, c) {
  using G = TkboGroupHeader;
  Publish(c, {"AllowSplit", "Child"});
  // Unlike the flags below, the two texts, this one and DrillName, declare no default.
  c.prop("Condition", &G::Condition, &G::Condition);
  c.prop("DrillDown", &G::DrillDown, &G::DrillDown).def(false);
  c.prop("ExpandDrillDown", &G::ExpandDrillDown, &G::ExpandDrillDown).def(false);
  c.publish("KeepChild");
  c.prop("KeepTogether", &G::KeepTogether, &G::KeepTogether).def(false);
  c.prop("ReprintOnNewPage", &G::ReprintOnNewPage, &G::ReprintOnNewPage).def(false);
  Publish(c, {"OutlineText", "PrintChildIfInvisible"});
  c.prop("ResetPageNumbers", &G::ResetPageNumbers, &G::ResetPageNumbers).def(false);
  c.prop("ShowFooterIfDrillDown", &G::ShowFooterIfDrillDown, &G::ShowFooterIfDrillDown).def(false);
  c.prop("ShowChildIfDrillDown", &G::ShowChildIfDrillDown, &G::ShowChildIfDrillDown).def(false);
  Publish(c, {"StartNewPage", "Stretched"});
  c.prop("DrillName", &G::DrillName, &G::DrillName);
}

KBO_CLASS_INFO(TkboGroupFooter, c) {
  using F = TkboGroupFooter;
  Publish(c, {"AllowSplit", "Child"});
  c.prop("HideIfSingleDataRecord", &F::HideIfSingleDataRecord, &F::HideIfSingleDataRecord).def(false);
  Publish(c, {"KeepChild", "PrintChildIfInvisible", "Stretched"});
}

KBO_CLASS_INFO(TkboChild, c) { PublishSplittable(c); }

KBO_CLASS_INFO(TkboColumnHeader, c) { Publish(c, {"Child", "Stretched"}); }

KBO_CLASS_INFO(TkboColumnFooter, c) {}

KBO_CLASS_INFO(TkboOverlay, c) {
  c.prop("PrintOnTop", &TkboOverlay::PrintOnTop, &TkboOverlay::PrintOnTop).def(false);
}

QByteArray TkboGroupHeader::Diff(TkboComponent* reference) {
  // The base difference comes first and the name is appended to it. The name is not compared with
  // the reference's: a drill-down header writes it even when both are the same, and a header
  // without DrillDown never does.
  QByteArray out = TkboBand::Diff(reference);
  // Escaped as every text of a difference text, so that quotes and markup in
  // the name cannot break the prepared page's attributes.
  if (DrillDown) kbo::AppendDiff(out, QByteArray(), "DrillName", kboStrToXML(DrillName.toUtf8()));
  return out;
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The size is part of the type: a nineteenth entry does not compile until 18 is raised,
// here and in the declaration, but removing an entry without lowering it leaves a null pointer at
// the end.
const std::array<const kbo::ClassInfo*, 18>& kboBandClasses() {
  static const std::array<const kbo::ClassInfo*, 18> classes = {
      &TkboReportTitle::StaticClassInfo(),   &TkboReportSummary::StaticClassInfo(),
      &TkboPageHeader::StaticClassInfo(),    &TkboPageFooter::StaticClassInfo(),
      &TkboHeader::StaticClassInfo(),        &TkboFooter::StaticClassInfo(),
      &TkboMasterData::StaticClassInfo(),    &TkboDetailData::StaticClassInfo(),
      &TkboSubdetailData::StaticClassInfo(), &TkboDataBand4::StaticClassInfo(),
      &TkboDataBand5::StaticClassInfo(),     &TkboDataBand6::StaticClassInfo(),
      &TkboGroupHeader::StaticClassInfo(),   &TkboGroupFooter::StaticClassInfo(),
      &TkboChild::StaticClassInfo(),         &TkboColumnHeader::StaticClassInfo(),
      &TkboColumnFooter::StaticClassInfo(),  &TkboOverlay::StaticClassInfo()};
  return classes;
}
