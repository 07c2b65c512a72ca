// The page kinds of a report: report pages carry the paper and hold the
// bands, dialog pages are windows that ask the user before a run, and the
// data page holds the report's non-visual data components.
#pragma once

#include <QList>
#include <QRect>
#include <memory>
#include <vector>

#include "model/kernel/kboComponent.h"
#include "model/kernel/kboPrintTypes.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/graphics/kboPrinterTables.h"
#include "platform/graphics/kboPrinterTypes.h"
#include "platform/kernel/kboStringList.h"
#include "platform/ui/kboFormTypes.h"
#include "platform/values/kboVariant.h"

class TkboBand;
class TkboDataSet;
class TkboDialogForm;
class TkboFrame;
class TkboPictureView;
class TkboSubreport;
class TPicture;

// The common base of the pages.
class TkboPage : public TkboComponent {
  KBO_CLASS(TkboPage, TkboComponent)
 public:
  using TkboComponent::TkboComponent;
  TkboPage* AsPage() override { return this; }
  // Whether bands on the page snap to whole character cells (dot-matrix
  // pages answer true).
  virtual bool HasCharacterCells() const { return false; }
  // The subreport that embeds the page; only report pages keep one.
  virtual TkboSubreport* SubReport() const { return nullptr; }
  virtual void SetSubReport(TkboSubreport* value) {}
};

// The longest page side, in pixels, that the program lays out and draws (at
// 96 per inch about 264 m of paper); a longer one comes only from damage.
constexpr double kboMaxPageSide = 1e6;

// A printable page: paper in millimetres (Width and Height in pixels follow
// it), margins, columns, bins, the background and the bands.
class TkboReportPage : public TkboPage {
  KBO_CLASS(TkboReportPage, TkboPage)
 public:
  explicit TkboReportPage(TComponent* owner);
  ~TkboReportPage() override;
  // The first paper size, through the virtual writer.
  void AfterConstruction() override;
  // A subreport that embeds the page forgets it.
  void BeforeDestruction() override;
  QString GetDescription() const override;
  // Lays the bands out at the printable size, then returns to the paper size.
  void AlignChildren() override;

  // ---- Paper. The writers keep Width and Height at the paper's pixels.
  TPrinterOrientation Orientation() const { return FOrientation; }
  // A change between portrait-like and landscape-like orientations turns
  // the paper and its margins.
  void SetOrientation(TPrinterOrientation value);
  double PaperWidth() const { return FPaperWidth; }
  double PaperHeight() const { return FPaperHeight; }
  // Rounded to 8 decimals; the size becomes custom (256).
  virtual void SetPaperWidth(double value);
  virtual void SetPaperHeight(double value);
  int PaperSize() const { return FPaperSize; }
  // A table size (255 or less) takes its dimensions, turned for a
  // landscape-like orientation; larger ids only store the id.
  virtual void SetPaperSize(int value);
  // Stores all three as given (rounded), without the table and without turning.
  void SetSizeAndDimensions(int size, double width, double height);
  // Width and Height from the paper.
  void UpdateDimensions();
  // Margins 10 and the current printer's paper.
  virtual void SetDefaults();
  // A page read from a file gets paper it can be drawn on: a side that is no
  // length takes the default paper's, one beyond kboMaxPageSide is held at it.
  void Loaded() override;

  double LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
  bool MirrorMargins = false;

  // ---- Columns
  int Columns() const { return FColumns; }
  // One or more columns share the printable width; positions in mm as text.
  void SetColumns(int value);
  double ColumnWidth = 0;
  TStrings* ColumnPositions() const { return FColumnPositions.get(); }
  void SetColumnPositions(TStrings* value) { FColumnPositions->Assign(value); }

  int Bin = kboAutoBin;
  int BinOtherPages = kboAutoBin;
  TkboDuplexMode Duplex = dmNone;

  // ---- Background, held by the background view
  TPicture* BackPicture() const;
  void SetBackPicture(TPicture* value);
  TColor Color() const;
  void SetColor(TColor value);
  TkboFrame* Frame() const;
  void SetFrame(TkboFrame* value);
  bool BackPictureVisible = true;
  bool BackPicturePrintable = true;
  bool BackPictureStretched = true;
  // The background view sized to the printable area (or the picture) and
  // drawn at the margins; nothing when hidden, or on a printer when not
  // printable.
  void DrawBackground(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY);
  TkboPictureView* BackgroundView() const { return FBackground.get(); }

  int PageCount() const { return FPageCount; }
  // Values below 1 are ignored.
  void SetPageCount(int value);

  // ---- Record source, as a data band's
  TkboDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TkboDataSet* value);
  QString GetDataSetName() const;
  void SetDataSetName(const QString& value);

  bool EndlessHeight = false;
  bool EndlessWidth = false;
  bool LargeDesignHeight = false;
  QString OutlineText;
  bool PrintIfEmpty = true;
  bool PrintOnPreviousPage = false;
  bool ShowTitleOnPreviousPage = true;
  bool ResetPageNumbers = false;
  bool TitleBeforeHeader = true;

  // ---- Designer guide lines
  TStrings* HGuides() const { return FHGuides.get(); }
  void SetHGuides(TStrings* value) { FHGuides->Assign(value); }
  TStrings* VGuides() const { return FVGuides.get(); }
  void SetVGuides(TStrings* value) { FVGuides->Assign(value); }
  void ClearGuides();

  QString OnAfterPrint, OnBeforePrint, OnManualBuild;

  // ---- For the engine
  // The first child of that class or a descendant of it; null when none.
  TkboBand* FindBand(const kbo::ClassInfo& bandClass) const;
  bool IsSubReport() const { return FSubReport != nullptr; }
  TkboSubreport* SubReport() const override { return FSubReport; }
  void SetSubReport(TkboSubreport* value) override { FSubReport = value; }
  // The run-time lists of top-level master bands, horizontal and vertical.
  QList<TkboBand*>& MasterBands() { return FMasterBands; }
  QList<TkboBand*>& VMasterBands() { return FVMasterBands; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // The printable size in pixels.
  double PrintableWidth() const;
  double PrintableHeight() const;

  TPrinterOrientation FOrientation = poPortrait;
  double FPaperWidth = 0, FPaperHeight = 0;
  int FPaperSize = kboDefaultPaper;
  int FColumns = 0;
  int FPageCount = 1;
  kbo::Owned<TStringList> FColumnPositions;
  kbo::Owned<TStringList> FHGuides;
  kbo::Owned<TStringList> FVGuides;
  kbo::Owned<TkboPictureView> FBackground;
  TkboDataSet* FDataSet = nullptr;
  QString FDataSetName;
  TkboSubreport* FSubReport = nullptr;
  QList<TkboBand*> FMasterBands;
  QList<TkboBand*> FVMasterBands;
};

// A page that is a window, shown modally before a run; the form's events
// run the report script's procedures. The form is made on first use, so
// that a report with dialog pages loads, prepares and saves in a program
// without widgets; until then the page keeps the form's place, size and
// look. The positions of its controls are their own.
class TkboDialogPage : public TkboPage {
  KBO_CLASS(TkboDialogPage, TkboPage)
 public:
  explicit TkboDialogPage(TComponent* owner);
  ~TkboDialogPage() override;
  // "Tahoma" 8 and the window settings.
  void AfterConstruction() override;
  // Children and then the form go under the library's lock.
  void BeforeDestruction() override;
  bool IsWindowOrigin() const override { return true; }
  QString GetDescription() const override;
  // The page's size agrees with its form's.
  void Loaded() override;

  // The window in which the page's controls live, made on the first call
  // with the page's caption, colour, font, place and size.
  TkboDialogForm* Form() const;

  // Bounds go to the form rounded; while loading, a stored client size
  // keeps the form's size.
  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetWidth(double value) override;
  void SetHeight(double value) override;
  double ClientWidth() const;
  void SetClientWidth(double value);
  double ClientHeight() const;
  void SetClientHeight(double value);

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  // Stored only: the form takes it when it is shown.
  void SetBorderStyle(TFormBorderStyle value) { FBorderStyle = value; }
  const QString& Caption() const { return FCaption; }
  void SetCaption(const QString& value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TPosition Position = poScreenCenter;
  TWindowState WindowState = wsNormal;

  int ModalResult() const;
  void SetModalResult(int value);
  // Shows the form modally through the dialog service and answers its modal
  // result; afterwards the form stays on top. An error of a script event
  // handler comes out here.
  int ShowModal();

  QString OnActivate, OnClick, OnCloseQuery, OnDeactivate, OnHide, OnKeyDown, OnKeyPress, OnKeyUp, OnShow,
      OnResize;

 protected:
  void FontChanged(TObject* sender) override;

 private:
  // The form's events run these.
  void ConnectFormEvents();
  void RunNotify(const QString& procName);
  bool RunParams(const QString& procName, std::vector<Variant>& args);
  // The form's place and size: the form's own once it is made.
  QRect FormGeometry() const;
  void SetFormGeometry(const QRect& value);

  mutable kbo::Owned<TkboDialogForm> FForm;
  // The form's place and size until it is made; a new window's size first.
  QRect FFormGeometry{0, 0, 640, 480};
  TFormBorderStyle FBorderStyle = bsSizeable;
  QString FCaption;
  TColor FColor = clBtnFace;
  double FClientWidth = 0, FClientHeight = 0;
};

// The page that holds the report's datasets and database components.
class TkboDataPage : public TkboPage {
  KBO_CLASS(TkboDataPage, TkboPage)
 public:
  explicit TkboDataPage(TComponent* owner);
  QString GetDescription() const override;
};
