// Views: report objects that draw themselves inside a band or on a page. A
// view owns a frame, a fill and a hyperlink, may be bound to a dataset field,
// carries a tag text whose bracketed expressions are evaluated at print time,
// and draws itself from a scaled pixel rectangle: background, then frame.
#pragma once

#include <QString>
#include <memory>

#include "model/kernel/kboComponent.h"
#include "model/objects/kboFill.h"
#include "model/objects/kboFrame.h"
#include "model/objects/kboHyperlink.h"
#include "platform/ui/kboCursors.h"
#include "platform/ui/kboShiftState.h"

KBO_ENUM(TkboAlign, baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient)
KBO_ENUM(TkboShiftMode, smDontShift, smAlways, smWhenOverlapped)
KBO_ENUM(TkboVisibilityType, vsPreview, vsExport, vsPrint)
using TkboVisibilityTypes = kbo::TSet<TkboVisibilityType>;

class TkboBand;

class TkboView : public TkboReportComponent {
  KBO_CLASS(TkboView, TkboReportComponent)
 public:
  explicit TkboView(TComponent* owner);
  ~TkboView() override;

  // ---- Properties
  TkboAlign Align() const { return FAlign; }
  void SetAlign(TkboAlign value) { FAlign = value; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value) { FCursor = value; }
  TkboShiftMode ShiftMode() const { return FShiftMode; }
  void SetShiftMode(TkboShiftMode value) { FShiftMode = value; }
  const QString& TagStr() const { return FTagStr; }
  void SetTagStr(const QString& value) { FTagStr = value; }
  const QString& Hint() const { return FHint; }
  void SetHint(const QString& value) { FHint = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }
  TkboVisibilityTypes Visibility() const { return FVisibility; }
  void SetVisibility(TkboVisibilityTypes value) { FVisibility = value; }
  // vsPrint in Visibility.
  bool GetPrintable() const { return FVisibility.Contains(vsPrint); }
  void SetPrintable(bool value);

  // The binding to a dataset field. The name is kept when the dataset itself
  // is not at hand (or goes).
  TkboDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TkboDataSet* value);
  const QString& DataField() const { return FDataField; }
  void SetDataField(const QString& value) { FDataField = value; }
  // The bound dataset's user name, else the stored name.
  QString GetDataSetName() const;
  // Binds the dataset of that user name as the report resolves it.
  void SetDataSetName(const QString& value);
  bool IsDataField() const;

  // The owned frame, fill and hyperlink; the setters copy the given state.
  TkboFrame* Frame() const { return FFrame.get(); }
  void SetFrame(TkboFrame* value);
  TkboHyperlink* Hyperlink() const { return FHyperlink.get(); }
  void SetHyperlink(TkboHyperlink* value);
  TkboCustomFill* Fill() const { return FFill.get(); }
  // Makes the fill Value's kind, then copies Value.
  void SetFill(TkboCustomFill* value);
  TkboFillType GetFillType() const { return kboGetFillType(FFill.get()); }
  // Another kind replaces the fill with a new one of its defaults (and
  // refreshes an open designer's inspector); the same kind keeps the fill.
  void SetFillType(TkboFillType value);
  // The brush fill's style and background colour; other fills answer bsClear
  // and their own colour (clNone for glass) and ignore writes.
  TBrushStyle GetBrushStyle() const;
  void SetBrushStyle(TBrushStyle value);
  TColor GetColor() const;
  void SetColor(TColor value);
  // Sets the hyperlink: "@page" a page number, "#name" an anchor, anything
  // else a URL; empty text changes nothing. Reads as empty text.
  QString GetURL() const { return QString(); }
  void SetURL(const QString& value);

  // How much the view grew in the current print; the engine shifts the
  // views below by it.
  double Growth = 0;
  // The horizontal band the view was moved from into a vertical band for
  // the run; null outside a run and for views that stayed.
  TkboBand* HomeBand = nullptr;

  // Names of script procedures run for preview mouse events.
  QString OnMouseEnter, OnMouseLeave, OnMouseDown, OnMouseMove, OnMouseUp;

  // ---- Drawing
  // BeginDraw, DrawBackground, DrawFrame.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // Stores the canvas and scales and works out the device rectangle.
  virtual void BeginDraw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY);
  // The fill, reaching under the frame lines on framed sides.
  virtual void DrawBackground();
  virtual void DrawFrame();
  // A line W device pixels thick as W one-pixel lines side by side, in the
  // canvas's current pen.
  void DrawLine(int x, int y, int x1, int y1, int w);

  // The drawing state that BeginDraw leaves for the other drawing operations.
  TCanvas* Canvas() const { return FCanvas; }
  double ScaleX() const { return FScaleX; }
  double ScaleY() const { return FScaleY; }
  double OffsetX() const { return FOffsetX; }
  double OffsetY() const { return FOffsetY; }
  int X() const { return FX; }
  int Y() const { return FY; }
  int X1() const { return FX1; }
  int Y1() const { return FY1; }
  int DX() const { return FDX; }
  int DY() const { return FDY; }
  int FrameWidth() const { return FFrameWidth; }

  // ---- Files and printing
  QByteArray Diff(TkboComponent* reference) override;
  // Keeps the tag text and hyperlink value for AfterPrint and makes this
  // view the report script's "Self".
  void BeforePrint() override;
  // Evaluates the bracketed expressions of the tag text and hyperlink value,
  // and the hyperlink's expression; raises when one fails.
  void GetData() override;
  void AfterPrint() override;

  // ---- Preview mouse hooks: empty here. A hook that sets Refresh makes the
  // preview repaint its pages.
  virtual void HandleMouseOver(int x, int y, TMouseButton button, TShiftState shift, bool& refresh) {}
  virtual void HandleMouseButton(int x, int y, TMouseButton button, TShiftState shift, bool& refresh) {}
  virtual void HandleMouseEnter(TObject* sender, bool& refresh) {}
  virtual void HandleMouseLeave(TObject* sender, bool& refresh) {}
  // The preview passes its one refresh flag as both flags.
  virtual void HandleMouseClick(TObject* sender, bool doubleClick, bool& modified, bool& refresh) {}

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  // S with each bracketed expression replaced by its value as text; inserted
  // text is not scanned again. Outside a report S stays as it is.
  QString ExpandBrackets(const QString& s) const;

  TCanvas* FCanvas = nullptr;
  double FScaleX = 1, FScaleY = 1, FOffsetX = 0, FOffsetY = 0;
  int FX = 0, FY = 0, FX1 = 0, FY1 = 0, FDX = 0, FDY = 0, FFrameWidth = 0;

 private:
  void BindDataSet(TkboDataSet* value);
  QString CalcHyperlinkValue(TkboReport* report) const;

  TkboAlign FAlign = baNone;
  TCursor FCursor = crDefault;
  TkboDataSet* FDataSet = nullptr;
  QString FDataField;
  QString FDataSetName;
  kbo::Owned<TkboFrame> FFrame;
  kbo::Owned<TkboCustomFill> FFill;
  kbo::Owned<TkboHyperlink> FHyperlink;
  TkboShiftMode FShiftMode = smAlways;
  QString FTagStr;
  QString FHint;
  bool FShowHint = false;
  TkboVisibilityTypes FVisibility{vsPreview, vsExport, vsPrint};
  // What BeforePrint found, for AfterPrint.
  QString FSavedTagStr;
  QString FSavedHyperlinkValue;
};
