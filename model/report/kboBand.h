// Bands: horizontal (or vertical) strips of a page that hold views. The engine
// prints them by kind; each kind publishes only the fields it uses. A band's
// fill reaches prepared pages through a memo placed under its views.
#pragma once

#include <QList>
#include <QString>
#include <array>

#include "model/kernel/kboComponent.h"
#include "model/objects/kboFill.h"

class TkboChild;
class TkboMemoView;

// The inset of a band's fill memo from the band's edges, in pixels.
class TkboFillGaps : public TPersistent {
  KBO_CLASS(TkboFillGaps, TPersistent)
 public:
  TkboFillGaps() = default;
  void Assign(TPersistent* source) override { AssignPublished(source); }

  int Top = 0, Left = 0, Bottom = 0, Right = 0;
};

class TkboBand : public TkboReportComponent {
  KBO_CLASS(TkboBand, TkboReportComponent)
 public:
  explicit TkboBand(TComponent* owner);
  ~TkboBand() override;
  // The engine places bands anew on every page.
  bool DiffAlwaysWritesTop() const override { return true; }
  QString GetDescription() const override;

  // On a page of character cells (dot-matrix) the position and height snap
  // to whole cells.
  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetHeight(double value) override;

  // Paints the fill while designing; on prepared pages and printers the fill
  // memo does that.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;

  // ---- Fill
  TkboCustomFill* Fill() const { return FFill.get(); }
  // Makes the fill Value's kind, then copies Value.
  void SetFill(TkboCustomFill* value);
  TkboFillType FillType() const { return kboGetFillType(FFill.get()); }
  // Another kind replaces the fill with a new one of its defaults (and
  // refreshes an open designer's inspector); the same kind keeps the fill.
  void SetFillType(TkboFillType value);
  TkboFillGaps* FillGap() const { return FFillGap.get(); }
  void SetFillGap(TkboFillGaps* value);
  // Makes (once) or updates the memo that shows the fill under the band's
  // views, as its first child; none for a fill that shows nothing.
  void CreateFillMemo();
  TkboMemoView* FillMemo() const { return FFillMemo; }

  // ---- Fields the kinds publish as they need them
  bool Vertical() const { return FVertical; }
  void SetVertical(bool value) { FVertical = value; }
  bool AllowSplit() const { return FAllowSplit; }
  void SetAllowSplit(bool value) { FAllowSplit = value; }
  TkboChild* Child() const { return FChild; }
  // Refuses a chain of children that leads back to this band.
  void SetChild(TkboChild* value);
  bool KeepChild() const { return FKeepChild; }
  void SetKeepChild(bool value) { FKeepChild = value; }
  const QString& OutlineText() const { return FOutlineText; }
  void SetOutlineText(const QString& value) { FOutlineText = value; }
  bool StartNewPage() const { return FStartNewPage; }
  void SetStartNewPage(bool value) { FStartNewPage = value; }
  bool Stretched() const { return FStretched; }
  void SetStretched(bool value) { FStretched = value; }
  bool PrintChildIfInvisible() const { return FPrintChildIfInvisible; }
  void SetPrintChildIfInvisible(bool value) { FPrintChildIfInvisible = value; }

  // Name of the script procedure run after the engine worked out the height.
  QString OnAfterCalcHeight;

  // ---- Kind
  // The class name without "Tkbo" and "Band": "Data4" for TkboDataBand4.
  QString GetBandName() const;
  // The place of the band's kind in kboBandClasses(); 0 for other bands.
  int GetBandNumber() const;

  // ---- Run time, for the engine
  // Set while the band did not fit; scripts read it.
  bool Overflow = false;
  // Bands the engine links to this one.
  QList<TkboBand*>& SubBands() { return FSubBands; }
  // The count of own children before the engine added print-time objects;
  // -1 when it added none.
  int OwnCount = -1;
  // The height after stretching in the band's last output.
  double OutputHeight = 0;
  // Some of its views were moved into vertical bands.
  bool HasCrossObjects = false;
  // Lists Objects as its children in place of those it lists, their parents
  // unchanged: the engine stores a cross band one horizontal page of its
  // children at a time, and lists them all again afterwards.
  void ListChildren(const QList<TkboComponent*>& objects) { ChildList() = objects; }
  // The number of the record (or group) within the current group or run,
  // and the number across groups within the run.
  int LineN = 0, LineThrough = 0;

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Value rounded to whole cells of Cell pixels on a page of character cells.
  double Snapped(double value, double cell) const;

  kbo::Owned<TkboCustomFill> FFill;
  kbo::Owned<TkboFillGaps> FFillGap;
  TkboMemoView* FFillMemo = nullptr;
  bool FVertical = false;
  bool FAllowSplit = false;
  TkboChild* FChild = nullptr;
  bool FKeepChild = false;
  QString FOutlineText;
  bool FStartNewPage = false;
  bool FStretched = false;
  bool FPrintChildIfInvisible = false;
  QList<TkboBand*> FSubBands;
};

// A plain container of objects for the engine and the prepared pages: no
// fields of its own, no fill memo, nothing drawn.
// A band without a kind: the engine outputs the objects of a page that lie
// on no band through one, which lists them as its children for the output
// while they stay the page's.
class TkboNullBand : public TkboBand {
  KBO_CLASS(TkboNullBand, TkboBand)
 public:
  using TkboBand::TkboBand;
  // Lists Objects among its children without owning them or becoming their
  // parent, in place of those it listed before; an empty list gives them
  // back. Borrowed objects are never freed with the band.
  void Borrow(const QList<TkboComponent*>& objects);
  void BeforeDestruction() override;
  bool AllDiffWritesPosition() const override { return true; }
  void Draw(TCanvas*, double, double, double, double) override {}

 private:
  QList<TkboComponent*> FBorrowed;
};

// The eighteen band kinds in the order of their band numbers.
const std::array<const kbo::ClassInfo*, 18>& kboBandClasses();
