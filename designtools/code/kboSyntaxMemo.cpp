/*
 * Connects the editor's view to its model, and looks after fonts, scroll bars, caret and focus.
 * The constructor hooks the model's callbacks, so that an edit or a caret move made there drops
 * stale classes, repaints, sets the bars and informs screen readers. In the other direction, a
 * moved bar writes the model's offset, with FSyncingBars keeping the two from answering each
 * other. FontChanged sets the cell size on which the window size, the bars and the caret's
 * rectangle depend.
 */
#include "designtools/code/kboSyntaxMemo.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QFontInfo>
#include <QImage>

#include "designer/popup/kboPopupForm.h"
#include "designtools/code/kboSyntaxMemoAccessible.h"
#include "platform/graphics/kboCanvas.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// TColor has blue in its high byte, so this is dark blue, not dark red.
constexpr TColor Navy = 0x800000;
constexpr TColor Green = 0x008000;

kbo::Owned<TFont> MakeAttrFont(TColor color, TFontStyles style) {
  auto font = kbo::MakeOwned<TFont>();
  font->SetColor(color);
  font->SetStyle(style);
  return font;
}

}  // namespace

TkboSyntaxMemo::TkboSyntaxMemo(QWidget* parent)
    : TkboCustomSyntaxMemo(parent),
      FAttrs(FModel),
      FFont(kbo::MakeOwned<TFont>()),
      FCommentAttr(MakeAttrFont(Navy, TFontStyles{fsItalic})),
      FKeywordAttr(MakeAttrFont(clWindowText, TFontStyles{fsBold})),
      FStringAttr(MakeAttrFont(Navy, TFontStyles{})),
      FNumberAttr(MakeAttrFont(Green, TFontStyles{})),
      FTextAttr(MakeAttrFont(clWindowText, TFontStyles{})) {
  kboInstallSyntaxMemoAccessible();
  SetColor(clWindow);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setCursor(Qt::IBeamCursor);
  setMouseTracking(true);
  FFont->SetName(QStringLiteral("Courier New"));
  FFont->SetSize(10);
  // Hooked only after the name and size are set, so the first measuring is the single FontChanged
  // call at the end.
  FFont->OnChange = [this](TObject*) { FontChanged(); };
  FModel.OnInvalidate = [this] { update(); };
  FModel.OnInvalidateAttrs = [this](int line) { InvalidateAttrs(line); };
  FModel.OnChange = [this] {
    if (OnChange) OnChange(nullptr);
    TextChangedForAccessibility();
  };
  FModel.OnChangePos = [this] { PosChanged(); };
  FBlink.setInterval(500);
  QObject::connect(&FBlink, &QTimer::timeout, this, [this] {
    FCaretOn = !FCaretOn;
    // CaretRect counts from the client area's corner, while update wants widget coordinates. Only
    // the caret's own rectangle is repainted at each blink.
    update(CaretRect().translated(ClientRect().topLeft()));
  });
  FontChanged();
}

TkboSyntaxMemo::~TkboSyntaxMemo() {
  // The callbacks capture this, so they are cut before the members they use are destroyed.
  FFont->OnChange = nullptr;
  FModel.OnInvalidate = nullptr;
  FModel.OnInvalidateAttrs = nullptr;
  FModel.OnChange = nullptr;
  FModel.OnChangePos = nullptr;
  if (FCompletion) FCompletion->close();
}

void TkboSyntaxMemo::SetSyntax(const QString& language) {
  FAttrs.SetSyntax(language);
  update();
}

bool TkboSyntaxMemo::Find(const QString& text, bool caseSensitive) {
  int offset = FModel.GetPlainTextPos();
  return FModel.Find(text, caseSensitive, offset);
}

void TkboSyntaxMemo::InvalidateAttrs(int line) {
  FAttrs.InvalidateAttrs(line);
  update();
}

// ---- Fonts and cell

void TkboSyntaxMemo::SetFont(TFont* font) { FFont->Assign(font); }

// Only the colour and style given here last: the next FontChanged puts the control's own name and
// size back.
void TkboSyntaxMemo::SetAttrFont(TFont* target, TFont* font) {
  target->Assign(font);
  update();
}

void TkboSyntaxMemo::FontChanged() {
  for (TFont* font :
       {FCommentAttr.get(), FKeywordAttr.get(), FStringAttr.get(), FNumberAttr.get(), FTextAttr.get()}) {
    font->SetName(FFont->Name());
    font->SetSize(FFont->Size());
  }
  // Measured on the font the platform gives, in bold as the keywords are.
  QImage scratch(1, 1, QImage::Format_RGB32);
  // The canvas serves for measuring alone, so one pixel is enough.
  TCanvas canvas(&scratch);
  canvas.Font()->Assign(FFont.get());
  canvas.Font()->SetStyle(TFontStyles{fsBold});
  // Resize divides by both sizes, so neither may be 0. The extra pixel separates the lines: a text
  // height of 16 gives a cell of 17.
  FCharSize = QSize(std::max(1, canvas.TextWidth(QStringLiteral("W"))),
                    std::max(1, canvas.TextHeight(QStringLiteral("Wg")) + 1));
  FCourier = FFont->Name().toUpper().contains(QLatin1String("COURIER NEW")) &&
             QFontInfo(canvas.Font()->ToQFont()).fixedPitch();
  Resize();
  update();
}

void TkboSyntaxMemo::SetShowGutter(bool value) {
  FShowGutter = value;
  Resize();
  update();
}

// ---- Scrolling

void TkboSyntaxMemo::Resize() {
  // Counts whole cells only: a client width of 830 less the gutter's 30 gives 100 columns of 8
  // pixels. A control narrower than its gutter gets 0, not a negative count.
  FModel.SetWindowSize(QPoint(std::max(0, (ClientWidth() - GutterPixels()) / FCharSize.width()),
                              std::max(0, ClientHeight() / FCharSize.height())));
  UpdateScrollBars();
}

void TkboSyntaxMemo::UpdateScrollBars() {
  // A position reported while the bars are half set would overwrite the model's offset, so both
  // handlers below ignore the bars as long as the flag is up.
  if (FSyncingBars) return;
  FSyncingBars = true;
  const auto done = kbo::ScopeGuard([this] { FSyncingBars = false; });
  const QPoint page = FModel.WindowSize();
  // Any line may stand at the top, as Page Down puts the last one there.
  SetVertPage(page.y());
  // With 100 lines and a page of 20 the range is 119, so the highest position is 99, the index of
  // the last line.
  SetVertRange(FModel.LineCount() + std::max(page.y() - 1, 0));
  SetVertPosition(FModel.Offset().y());
  SetHorzPage(page.x());
  SetHorzRange(TkboSyntaxModel::MaxLength + page.x());
  SetHorzPosition(FModel.Offset().x());
}

void TkboSyntaxMemo::HorzPositionChanged() {
  if (!FSyncingBars) FModel.SetOffset(QPoint(HorzPosition(), FModel.Offset().y()));
}

void TkboSyntaxMemo::VertPositionChanged() {
  if (!FSyncingBars) FModel.SetOffset(QPoint(FModel.Offset().x(), VertPosition()));
}

void TkboSyntaxMemo::PosChanged() {
  // Unnumbered
  UpdateScrollBars();
  // The caret shows at once where it went, and blinks from there.
  FCaretOn = true;
  // Starting a running timer begins its interval anew, so the caret stays visible for a full 500
  // ms after each move. Without focus the timer must stay stopped.
  if (FCaretExists) FBlink.start();
  update();
  if (OnChangePos) OnChangePos(nullptr);
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent event(this, kboSyntaxMemoCursorOffset(*this));
    QAccessible::updateAccessibility(&event);
  }
}

// Screen readers hear the whole text replaced: the model keeps no record
// of what one edit changed.
void TkboSyntaxMemo::TextChangedForAccessibility() {
  if (!QAccessible::isActive()) return;
  const QString text = FModel.Text();
  // The event needs the old text beside the new, so FAccessibleText is replaced only after it is
  // built.
  QAccessibleTextUpdateEvent event(this, 0, FAccessibleText, text);
  FAccessibleText = text;
  QAccessible::updateAccessibility(&event);
}

// ---- The caret

QRect TkboSyntaxMemo::CaretRect() const {
  // The caret counts from 1 and the offset from 0. Caret (5, 3), unscrolled, with cells of 8 by 17
  // and the gutter shown, stands at x = 4 * 8 + 30 = 62 and y = 2 * 17 = 34.
  const QPoint caret = FModel.GetPos(), offset = FModel.Offset();
  return QRect((caret.x() - 1 - offset.x()) * FCharSize.width() + GutterPixels(),
               (caret.y() - 1 - offset.y()) * FCharSize.height(), 2, FCharSize.height());
}

void TkboSyntaxMemo::focusInEvent(QFocusEvent* event) {
  TkboCustomSyntaxMemo::focusInEvent(event);
  FCaretExists = true;
  FCaretOn = true;
  FBlink.start();
  update();
}

void TkboSyntaxMemo::focusOutEvent(QFocusEvent* event) {
  TkboCustomSyntaxMemo::focusOutEvent(event);
  // The caret is gone as long as another control has the focus, and the timer rests with it.
  FCaretExists = false;
  FBlink.stop();
  update();
}

// Tab is a key of the text, not a move to the next control.
bool TkboSyntaxMemo::focusNextPrevChild(bool) { return false; }
