/*
 * Gives bands their published properties, snapped bounds, fill and links to other bands. A band
 * paints its fill itself only while designing; for output, CreateFillMemo carries the same fill,
 * inset by the gaps, into a child memo. The links to the child band and the memo are plain
 * pointers set through SetReference, and Notification clears them when their target is removed. A
 * null band lists objects of others for a while and takes them off its list before it is
 * destroyed.
 */
#include "model/report/kboBand.h"

#include <cmath>
#include <utility>

#include "model/kernel/kboGeometry.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/values/kboMath.h"

KBO_CLASS_INFO(TkboFillGaps, c) {
  c.prop("Top", &TkboFillGaps::Top, &TkboFillGaps::Top).def(0);
  c.prop("Left", &TkboFillGaps::Left, &TkboFillGaps::Left).def(0);
  c.prop("Bottom", &TkboFillGaps::Bottom, &TkboFillGaps::Bottom).def(0);
  c.prop("Right", &TkboFillGaps::Right, &TkboFillGaps::Right).def(0);
}

// FillType comes before Fill, so that reading restores the fill's class
// before its values. The fields after the events are published by the kinds
// that use them.
KBO_CLASS_INFO(TkboBand, c) {
  using B = TkboBand;
  c.prop("FillType", &B::FillType, &B::SetFillType).def(ftBrush);
  c.prop("Fill", &B::Fill, &B::SetFill);
  c.prop("FillGap", &B::FillGap, &B::SetFillGap);
  for (const char* name : {"Font", "Height", "Left", "ParentFont", "Restrictions", "Top", "Visible", "Width"})
    c.publish(name);
  c.prop("Vertical", &B::Vertical, &B::SetVertical).def(false);
  c.prop("OnAfterCalcHeight", &B::OnAfterCalcHeight, &B::OnAfterCalcHeight).event("TkboNotifyEvent");
  c.publish("OnAfterPrint");
  c.publish("OnBeforePrint");

  c.decl("AllowSplit", &B::AllowSplit, &B::SetAllowSplit).def(false);
  c.decl("Child", &B::Child, &B::SetChild);
  c.decl("KeepChild", &B::KeepChild, &B::SetKeepChild).def(false);
  c.decl("OutlineText", &B::OutlineText, &B::SetOutlineText);
  c.decl("StartNewPage", &B::StartNewPage, &B::SetStartNewPage).def(false);
  c.decl("Stretched", &B::Stretched, &B::SetStretched).def(false);
  c.decl("PrintChildIfInvisible", &B::PrintChildIfInvisible, &B::SetPrintChildIfInvisible).def(false);
}

KBO_CLASS_INFO(TkboNullBand, c) {}

void TkboNullBand::Borrow(const QList<TkboComponent*>& objects) {
  // Takes out one entry per borrowed object, so own children stay: borrowing a and b, then c,
  // leaves the own children and c.
  for (TkboComponent* obj : std::as_const(FBorrowed)) ChildList().removeOne(obj);
  FBorrowed = objects;
  ChildList().append(objects);
}

void TkboNullBand::BeforeDestruction() {
  // Must come before the base class starts tearing down, so that the borrowed objects are no
  // longer among the children by then.
  Borrow({});
  TkboBand::BeforeDestruction();
}

TkboBand::TkboBand(TComponent* owner)
    : TkboReportComponent(owner),
      FFill(kbo::MakeOwned<TkboBrushFill>()),
      FFillGap(kbo::MakeOwned<TkboFillGaps>()) {}

TkboBand::~TkboBand() = default;

QString TkboBand::GetDescription() const { return kboResources().Get(QStringLiteral("obBand")); }

void TkboBand::Notification(TComponent* component, TOperation operation) {
  TkboReportComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FChild) FChild = nullptr;
  if (component == FFillMemo) FFillMemo = nullptr;
}

// ---------------------------------------------------------------------------
// Bounds

double TkboBand::Snapped(double value, double cell) const {
  // Bounds set before the band has a page as its parent stay unsnapped. On a page of cells, 27
  // with a cell of 10 gives Round(2.7) = 3 cells, thus 30.
  TkboPage* page = Parent() ? Parent()->AsPage() : nullptr;
  return page && page->HasCharacterCells() ? double(Round(value / cell)) * cell : value;
}

void TkboBand::SetLeft(double value) { TkboReportComponent::SetLeft(Snapped(value, kb1CharX)); }

void TkboBand::SetTop(double value) { TkboReportComponent::SetTop(Snapped(value, kb1CharY)); }

void TkboBand::SetHeight(double value) { TkboReportComponent::SetHeight(Snapped(value, kb1CharY)); }

void TkboBand::Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  if (!IsDesigning()) return;
  // Edges are rounded, not sizes, so touching bands meet without a gap: at scale 1, a band from
  // 10.3 to 20.6 ends at pixel 21, where the next one starts.
  auto px = [](double v) { return int(Round(v)); };
  FFill->Draw(canvas, px(AbsLeft() * scaleX + offsetX), px(AbsTop() * scaleY + offsetY),
              px((AbsLeft() + Width()) * scaleX + offsetX), px((AbsTop() + Height()) * scaleY + offsetY),
              scaleX, scaleY);
}

// ---------------------------------------------------------------------------
// Fill

void TkboBand::SetFill(TkboCustomFill* value) { kboSetFill(*this, FFill, value); }

void TkboBand::SetFillType(TkboFillType value) { kboSetFillType(*this, FFill, value); }

void TkboBand::SetFillGap(TkboFillGaps* value) {
  if (value) FFillGap->Assign(value);
}

void TkboBand::CreateFillMemo() {
  if (kbo::As<TkboNullBand>(this)) return;
  // The default brush shows nothing.
  if (auto* brush = kbo::As<TkboBrushFill>(FFill.get()))
    if (brush->BackColor() == clNone && brush->ForeColor() == clBlack && brush->Style() == bsSolid) return;
  if (!FFillMemo) SetReference(FFillMemo, kbo::Create<TkboMemoView>(this));
  FFillMemo->SetParent(this);
  FFillMemo->SetFill(FFill.get());
  // Inset on all four sides, so that the fill never reaches past the band.
  FFillMemo->SetHeight(Height() - FFillGap->Top - FFillGap->Bottom);
  // A band 700 wide with gaps of 5 and 10 gets a memo 685 wide at left 5. The sizes are taken now,
  // so a later change of the band needs another call.
  FFillMemo->SetWidth(Width() - FFillGap->Left - FFillGap->Right);
  FFillMemo->SetTop(FFillGap->Top);
  FFillMemo->SetLeft(FFillGap->Left);
  // Repeated on every call, as other children may have come before the memo since.
  MoveChildToFront(FFillMemo);
}

// ---------------------------------------------------------------------------
// Child and kind

void TkboBand::SetChild(TkboChild* value) {
  // Walks the chain from Value before linking: if A has child B, giving B the child A reaches B
  // again and throws, with the old link kept. The band itself is refused too, and null skips the
  // walk and clears the link.
  for (const TkboBand* band = value; band; band = band->Child())
    if (band == this) throw Exception(kboResources().Get(QStringLiteral("clCirRefNotAllow")));
  SetReference(FChild, value);
}

QString TkboBand::GetBandName() const {
  QString name = ClassName();
  for (QLatin1String part : {QLatin1String("Tkbo"), QLatin1String("Band")}) {
    const qsizetype at = name.indexOf(part);
    if (at >= 0) name.remove(at, part.size());
  }
  return name;
}

int TkboBand::GetBandNumber() const {
  int number = 0;
  const auto& classes = kboBandClasses();
  // Runs to the end, so the last matching class wins where one kind derives from another. A result
  // of 0 may mean the first kind or no match.
  for (size_t i = 0; i < classes.size(); ++i)
    if (ClassType().InheritsFrom(*classes[i])) number = int(i);
  return number;
}
