// The text object: lines that may hold expressions, replaced by their
// formatted values at print time, or the text of a bound dataset field; with
// display formats, conditional highlights, suppressed repeats and hidden
// zeros, and a compact difference text for prepared pages.
#pragma once

#include <QString>
#include <memory>

#include "model/kernel/kboTextAlign.h"
#include "model/objects/kboFormat.h"
#include "model/objects/kboHighlight.h"
#include "model/objects/kboStretcheable.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboVariant.h"

class TkboCustomDrawText;
class TkboStyleItem;

class TkboCustomMemoView : public TkboStretcheable {
  KBO_CLASS(TkboCustomMemoView, TkboStretcheable)
 public:
  explicit TkboCustomMemoView(TComponent* owner);
  ~TkboCustomMemoView() override;

  // The text: "Text" in templates, "u" and "x" in prepared pages.
  bool ReadAttribute(const QString& name, const QByteArray& value) override;
  void WriteAttributes(QByteArray& out, const QByteArray& prefix, TkboComponent* ancestor) override;
  // Difference texts never carry the width of a memo whose width follows its text.
  bool DiffOmitsWidth() const override { return FAutoWidth; }

  // ---- Properties
  // The text lines.
  TWideStrings* Memo() const { return FMemo.get(); }
  void SetMemo(TWideStrings* value);
  bool AllowExpressions() const { return FAllowExpressions; }
  void SetAllowExpressions(bool value) { FAllowExpressions = value; }
  bool AllowHTMLTags() const { return FAllowHTMLTags; }
  void SetAllowHTMLTags(bool value) { FAllowHTMLTags = value; }
  // The width follows the text; difference texts never carry the width then.
  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool value) { FAutoWidth = value; }
  double CharSpacing() const { return FCharSpacing; }
  void SetCharSpacing(double value) { FCharSpacing = value; }
  bool Clipped() const { return FClipped; }
  void SetClipped(bool value) { FClipped = value; }
  // "open,close": the text before the first comma opens an expression, the
  // text after it closes one.
  const QString& ExpressionDelimiters() const { return FExpressionDelimiters; }
  void SetExpressionDelimiters(const QString& value) { FExpressionDelimiters = value; }
  // The memo that takes the text that does not fit this one; not owned.
  TkboCustomMemoView* FlowTo() const { return FFlowTo; }
  void SetFlowTo(TkboCustomMemoView* value);
  double GapX() const { return FGapX; }
  void SetGapX(double value) { FGapX = value; }
  double GapY() const { return FGapY; }
  void SetGapY(double value) { FGapY = value; }
  TkboHAlign HAlign() const { return FHAlign; }
  void SetHAlign(TkboHAlign value) { FHAlign = value; }
  bool HideZeros() const { return FHideZeros; }
  void SetHideZeros(bool value) { FHideZeros = value; }
  double LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(double value) { FLineSpacing = value; }
  double ParagraphGap() const { return FParagraphGap; }
  void SetParagraphGap(double value) { FParagraphGap = value; }
  int Rotation() const { return FRotation; }
  // Stored modulo 360, keeping the sign.
  void SetRotation(int value) { FRotation = value % 360; }
  bool RTLReading() const { return FRTLReading; }
  void SetRTLReading(bool value) { FRTLReading = value; }
  bool SuppressRepeated() const { return FSuppressRepeated; }
  void SetSuppressRepeated(bool value) { FSuppressRepeated = value; }
  bool Underlines() const { return FUnderlines; }
  void SetUnderlines(bool value) { FUnderlines = value; }
  bool UseDefaultCharset() const { return FUseDefaultCharset; }
  void SetUseDefaultCharset(bool value) { FUseDefaultCharset = value; }
  TkboVAlign VAlign() const { return FVAlign; }
  void SetVAlign(TkboVAlign value) { FVAlign = value; }
  bool WordBreak() const { return FWordBreak; }
  void SetWordBreak(bool value) { FWordBreak = value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value) { FWordWrap = value; }
  bool Wysiwyg() const { return FWysiwyg; }
  void SetWysiwyg(bool value) { FWysiwyg = value; }
  // The name of a style of the report's styles.
  const QString& Style() const { return FStyle; }
  // Stores the name and applies the report's style of that name, if any.
  void SetStyle(const QString& value);
  // Takes the parts of the style that it says to apply; null does nothing.
  void ApplyStyle(TkboStyleItem* style);
  // The text continues a paragraph of the previous part / goes on in the next.
  bool FirstParaBreak() const { return FFirstParaBreak; }
  void SetFirstParaBreak(bool value) { FFirstParaBreak = value; }
  bool LastParaBreak() const { return FLastParaBreak; }
  void SetLastParaBreak(bool value) { FLastParaBreak = value; }

  // The display formats and highlights. Reading DisplayFormat or Highlight
  // adds an item to an empty collection; their writers copy into item 0.
  TkboFormatCollection* Formats() const { return FFormats.get(); }
  TkboHighlightCollection* Highlights() const { return FHighlights.get(); }
  TkboFormat* GetDisplayFormat() const;
  void SetDisplayFormat(TkboFormat* value);
  TkboHighlight* GetHighlight() const;
  void SetHighlight(TkboHighlight* value);

  // The lines as one text, each line followed by a line feed.
  QString GetText() const { return FMemo->Text(); }
  void SetText(const QString& value) { FMemo->SetText(value); }
  // The same as 8-bit text; all text is UTF-8, so nothing is converted.
  QByteArray GetAnsiText() const { return GetText().toUtf8(); }
  void SetAnsiText(const QByteArray& value) { SetText(QString::fromUtf8(value)); }

  // ---- Print time
  // The value of the last data field or expression GetData evaluated.
  const Variant& Value() const { return FValue; }
  void SetValue(const Variant& value) { FValue = value; }
  // Set by the prepared pages before they draw or export the memo.
  void SetTotalPages(int value) { FTotalPages = value; }
  void SetCopyNo(int value) { FCopyNo = value; }
  // Keeps the text of an unbound memo for AfterPrint.
  void BeforePrint() override;
  // The field's text, or the text with its expressions replaced; then the
  // highlights, suppressed repeats and the text that flows on.
  void GetData() override;
  // Puts back the text of an unbound memo and the look a highlight changed.
  void AfterPrint() override;
  // The text of Value by Format (null: DisplayFormat); a value the format
  // does not fit shows its plain text.
  QString FormatData(const Variant& value, TkboFormat* format = nullptr);
  // Evaluates one expression, which may end in an inline format (" #N0.00"),
  // and formats its value.
  QString CalcAndFormat(const QString& expression, TkboFormat* format);
  // The next value starts a new run of repeats.
  void ResetSuppress() { FLastValue = Variant(QString()); }
  // Takes Highlight's font, fill and frame as its Apply flags say, and its
  // visibility; null does nothing.
  void ApplyHighlight(TkboHighlight* highlight);
  // ApplyHighlight(Highlight) when it is Active.
  void ApplyPreviewHighlight();
  // Fills in the total page count and copy names left by CalcAndFormat.
  void ReplaceTotals();
  // The text searches and exports take, with the totals filled in.
  QString GetComponentText() override;

  // ---- Drawing and measuring, through the report's text layout (the
  // shared one outside a report); each use holds the layout's lock.
  // The layout this memo uses; raises EComponentError when the pages
  // layer has not installed one.
  TkboCustomDrawText& DrawText() const;
  // The view's drawing state, then the text rectangle: inside the lines of
  // the framed sides, the shadow and the gaps, in device pixels with the
  // right and bottom edges one further.
  void BeginDraw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  const TRect& TextRect() const { return FTextRect; }
  // The totals filled in (while designing, a bound memo shows its binding
  // instead), then the background, frame, underlines and text.
  void Draw(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // Hands the layout the font, options, gaps, dimensions and text for
  // drawing at these scales; the caller holds the layout's lock. A memo
  // whose width follows its text is resized first (keeping its right edge
  // or centre by HAlign) and its parent realigns its children. Leaves the
  // drawing state at scale 1: later users of X, Y, X1 and Y1 run BeginDraw
  // first. Text stands in for the memo's own lines when given.
  void PrepareDrawText(TCanvas* canvas, double scaleX, double scaleY, double offsetX, double offsetY,
                       const TStrings* text = nullptr);
  // The prepared pages set it while they draw for the printer (IsPrinting);
  // otherwise drawing takes 1.
  double PrintScale() const { return FPrintScale; }
  void SetPrintScale(double value) { FPrintScale = value; }
  // The room that gaps, framed sides and the shadow take around the text.
  double HorizontalGaps() const;
  double VerticalGaps() const;
  // The height and width the text needs, gaps included, rounded.
  double CalcHeight() override;
  virtual double CalcWidth();
  // The display lines as the layout wraps them (WrapWords), else the text
  // without its tags.
  void WrapText(bool wrapWords, QString& text);

  // ---- Splitting
  // The whole text is still to print, as no paragraph's continuation.
  void InitPart() override;
  // Keeps in Memo what fits the current Height and the rest as the part
  // text; answers the height left unused, the whole Height when not one
  // line fits.
  double DrawPart() override;
  // What is still to print of a split memo.
  // The text still to print of a memo split over pages.
  QString PartText() const;
  void SetPartText(const QString& value);

  // ---- Files
  // Writes the paragraph flags and then hands them over to the next part.
  QByteArray Diff(TkboComponent* reference) override;
  // Two or more formats or highlights as child items / stream properties.
  void WriteNestedItems(TkboXMLItem* item) override;
  bool ReadNestedItem(TkboXMLItem* item, const TkboXMLSerializer& reading) override;
  void DefineProperties(TFiler& filer) override;

  // Stored rules of the published properties.
  bool IsDisplayFormatStored() const { return FFormats->Count() == 1; }
  bool IsHighlightStored() const;
  bool IsExpressionDelimitersStored() const { return FExpressionDelimiters != QLatin1String("[,]"); }
  bool IsCharSpacingStored() const { return FCharSpacing != 0; }
  bool IsGapXStored() const { return FGapX != 2; }
  bool IsGapYStored() const { return FGapY != 1; }
  bool IsLineSpacingStored() const { return FLineSpacing != 2; }
  bool IsParagraphGapStored() const { return FParagraphGap != 0; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  // Replaces the expressions of the text, the n-th formatted by the n-th
  // display format (the last one for those after it).
  void ExpandExpressions();
  // HideZeros blanks this value: a number (or Boolean) equal to 0.
  bool IsHiddenZero(const Variant& value) const;
  // The font, options and gaps every use of the layout starts with.
  void SetUpDrawText(TkboCustomDrawText& layout) const;
  // Lays the text out in Rect at scale 1, for measuring.
  void LayOutUnscaled(TkboCustomDrawText& layout, const TRect& rect) const;
  // The widest line of the text laid out unbounded, in screen pixels.
  double MeasuredWidth(TkboCustomDrawText& layout) const;
  void DrawUnderlines(const TkboCustomDrawText& layout);
  // The macros of CalcAndFormat in Text filled in; whether one was found.
  bool ExpandTotals(QString& text) const;
  void SaveHighlightState();
  void RestoreHighlightState();

  kbo::Owned<TWideStrings> FMemo = kbo::MakeOwned<TWideStrings>();
  kbo::Owned<TkboFormatCollection> FFormats = kbo::MakeOwned<TkboFormatCollection>();
  kbo::Owned<TkboHighlightCollection> FHighlights = kbo::MakeOwned<TkboHighlightCollection>();
  bool FAllowExpressions = true;
  bool FAllowHTMLTags = false;
  bool FAutoWidth = false;
  double FCharSpacing = 0;
  bool FClipped = true;
  QString FExpressionDelimiters = QStringLiteral("[,]");
  TkboCustomMemoView* FFlowTo = nullptr;
  double FGapX = 2;
  double FGapY = 1;
  TkboHAlign FHAlign = haLeft;
  bool FHideZeros = false;
  double FLineSpacing = 2;
  double FParagraphGap = 0;
  int FRotation = 0;
  bool FRTLReading = false;
  QString FStyle;
  bool FSuppressRepeated = false;
  bool FUnderlines = false;
  bool FUseDefaultCharset = false;
  TkboVAlign FVAlign = vaTop;
  bool FWordBreak = false;
  bool FWordWrap = true;
  bool FWysiwyg = true;
  bool FFirstParaBreak = false;
  bool FLastParaBreak = false;

  // Run-time state.
  Variant FValue = Null();
  Variant FLastValue = Null();
  // A split memo's text: what is still to print begins at FPartFrom, in
  // the formatting that FPartTags give it.
  QString FPartText;
  qsizetype FPartFrom = 0;
  QString FPartTags;
  TWideStrings FSavedText;
  int FTotalPages = 0;
  int FCopyNo = 0;
  TRect FTextRect;
  double FPrintScale = 1;
  // The look before a highlight changed it.
  struct THighlightState {
    kbo::Owned<TkboCustomFill> Fill;
    TFont Font;
    bool ParentFont = true;
    TkboFrame Frame;
    bool Visible = true;
  };
  std::unique_ptr<THighlightState> FHighlightState;
};

// The text object of reports.
class TkboMemoView : public TkboCustomMemoView {
  KBO_CLASS(TkboMemoView, TkboCustomMemoView)
 public:
  using TkboCustomMemoView::TkboCustomMemoView;
  QString GetDescription() const override;
};

// The designer's system texts and aggregates, with fewer properties.
class TkboSysMemoView : public TkboCustomMemoView {
  KBO_CLASS(TkboSysMemoView, TkboCustomMemoView)
 public:
  using TkboCustomMemoView::TkboCustomMemoView;
  QString GetDescription() const override;
};
