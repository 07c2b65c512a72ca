// The code editor's completion list: the prefix before the caret, the list
// the designer fills, drawn with each entry's kind, and the accepted name.
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "designer/popup/kboPopupForm.h"
#include "designtools/code/kboSyntaxMemo.h"
#include "model/util/kboErrorGuard.h"
#include "platform/graphics/kboCanvas.h"

namespace {

constexpr int ItemHeight = 16;
constexpr TColor VarColor = 0xFF0000;
constexpr TColor CallColor = 0xFF00FF;
const int KindRole = Qt::UserRole;

// The list on the popup: Enter takes the entry, Escape closes.
class TkboCompletionList : public QListWidget {
 public:
  TkboCompletionList(QWidget* parent, TkboSyntaxMemo* memo) : QListWidget(parent), FMemo(memo) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    kboGuarded([&] {
      // Keys not handled here go to the base class, so arrows move the current row and letters
      // search the list instead of being typed into the editor.
      if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        FMemo->AcceptCompletion();
      else if (event->key() == Qt::Key_Escape)
        window()->close();
      else
        QListWidget::keyPressEvent(event);
    });
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    kboGuarded([&] { FMemo->AcceptCompletion(); });
  }

 private:
  TkboSyntaxMemo* FMemo;
};

// Draws the entries through the editor's DrawCompletionItem.
class TkboCompletionDelegate : public QStyledItemDelegate {
 public:
  TkboCompletionDelegate(QObject* parent, TkboSyntaxMemo* memo) : QStyledItemDelegate(parent), FMemo(memo) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TCanvas canvas;
    // The painter belongs to the view and is only borrowed: it is taken off the canvas again
    // before the canvas goes out of scope.
    canvas.SetPainter(painter);
    canvas.Font()->AssignQFont(option.font);
    FMemo->DrawCompletionItem(&canvas, option.rect, index.data().toString(), index.data(KindRole).toInt(),
                              option.state & QStyle::State_Selected);
    canvas.SetPainter(nullptr);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight);
  }

 private:
  TkboSyntaxMemo* FMemo;
};

bool IsWord(QChar c) { return TkboSyntaxMemo::IsWordChar(c.unicode()); }

// The leading name of an entry: up to the first character, from the second
// on, that is no word character.
qsizetype NameLength(const QString& text) {
  // The first character is taken whatever it is, and the final min brings an empty text back to 0.
  // "Show(Modal)" gives 4.
  qsizetype i = 1;
  while (i < text.size() && IsWord(text[i])) ++i;
  return std::min(i, text.size());
}

}  // namespace

QListWidget* TkboSyntaxMemo::CompletionList() const {
  // Null stands for a closed or hidden popup as well as for none at all, so callers test only the
  // result.
  return FCompletion && FCompletion->isVisible() ? FCompletion->findChild<QListWidget*>() : nullptr;
}

void TkboSyntaxMemo::ShowCompletion() {
  // An earlier popup is closed first, so that two lists are not open together.
  if (FCompletion) FCompletion->close();
  auto* popup = new TkboPopupForm(this);
  auto* list = new TkboCompletionList(popup, this);
  list->setItemDelegate(new TkboCompletionDelegate(list, this));
  // The delegate gives each row the same height, so the view need not measure the entries one by
  // one.
  list->setUniformItemSizes(true);
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
  // Without a handler the popup still opens, with an empty list. The Ctrl+Space command checks for
  // the handler before it calls this.
  if (FModel.OnCodeCompletion) {
    TStringList items;
    FModel.OnCodeCompletion(GetCompletionPrefix(), items);
    for (int i = 0; i < items.Count(); ++i) {
      // The kind is attached before addItem, which makes the list the owner of the item.
      auto* item = new QListWidgetItem(items.Get(i));
      // The designer keeps each entry's kind as its attached number.
      item->setData(KindRole, int(reinterpret_cast<intptr_t>(items.GetObject(i))));
      list->addItem(item);
    }
  }
  // Sorting starts after the fill, so entries are ordered once and not at each insertion. The
  // current row is chosen after that, to be the first in sorted order.
  list->setSortingEnabled(true);
  list->sortItems();
  if (list->count() > 0) list->setCurrentRow(0);
  const QPoint caret = FModel.GetPos(), offset = FModel.Offset();
  const QPoint below((caret.x() - offset.x() - 1) * FCharSize.width() + GutterPixels(),
                     (caret.y() - offset.y()) * FCharSize.height());
  popup->setGeometry(QRect(mapToGlobal(ClientRect().topLeft() + below), QSize(300, 100)));
  FCompletion = popup;
  popup->show();
  list->setFocus();
}

// Collects the expression in front of the caret by walking backwards, leaving out call arguments,
// indexes and quoted text. With the caret at the end of "x := List.Get(1)." the result is "
// List.Get": the "(1)" is skipped, the "=" ends the walk, and the blank after it stays in.
QString TkboSyntaxMemo::GetCompletionPrefix() const {
  const QPoint caret = FModel.GetPos();
  const QString s = FModel.GetLineText(caret.y() - 1).trimmed().left(caret.x()).trimmed();
  QString result;
  bool single = false, dbl = false;
  int parens = 0, brackets = 0;
  // The walk starts at the last character but one, so the dot just before the caret is not part of
  // the result.
  for (qsizetype i = s.size() - 2; i >= 0; --i) {
    const QChar c = s[i];
    // Opening and closing quotes look alike going backwards, so each one flips the state. A quote
    // of the other kind inside a string is plain text.
    if (c == u'\'' && !dbl) {
      single = !single;
      continue;
    }
    if (c == u'"' && !single) {
      dbl = !dbl;
      continue;
    }
    if (!single && !dbl) {
      if (c == u')') {
        ++parens;
        continue;
      }
      if (c == u']') {
        ++brackets;
        continue;
      }
      // An opening parenthesis with no closing one pending encloses the caret. It falls through to
      // the test for allowed characters and ends the walk, so "Foo(Bar." gives "Bar".
      if (c == u'(' && parens > 0) {
        --parens;
        continue;
      }
      if (c == u'[' && brackets > 0) {
        --brackets;
        continue;
      }
    }
    if (single || dbl || parens > 0 || brackets > 0) continue;
    const char16_t u = c.unicode();
    const bool allowed = u == u' ' || u == u'.' || u == u'_' || (u >= u'0' && u <= u'9') ||
                         (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    if (!allowed) break;
    result.prepend(c);
  }
  return result;
}

// Inserts only the name of the current entry, without its parameters or type. "Show(Modal)" is
// inserted as "Show()", with the caret then moved between the parentheses, while "Width: Integer"
// gives just "Width". The popup closes even when no entry is current.
void TkboSyntaxMemo::AcceptCompletion() {
  QListWidget* list = CompletionList();
  if (list && list->currentItem()) {
    const QString text = list->currentItem()->text();
    const qsizetype length = NameLength(text);
    QString name = text.left(length);
    const bool call = length < text.size() && text[length] == u'(';
    if (call) name += QStringLiteral("()");
    SetSelText(name);
    if (call) FModel.SetPos(FModel.GetPos().x() - 1, FModel.GetPos().y());
  }
  if (FCompletion) FCompletion->close();
}

void TkboSyntaxMemo::DrawCompletionItem(TCanvas* canvas, const QRect& rect, const QString& text, int kind,
                                        bool selected) {
  static const char* const Kinds[] = {"var", "property", "procedure", "function"};
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(selected ? clHighlight : clWindow);
  // QRect's right() and bottom() name the last pixel inside, so 1 is added to reach the outer edge
  // of the TRect.
  canvas->FillRect(TRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1));
  canvas->Brush()->SetStyle(bsClear);
  // The word in the entry's text outranks the kind number. "Create(AOwner): Constructor" is
  // labelled constructor, and the ending is cut below so that only "Create(AOwner)" is drawn after
  // the label.
  const bool constructor = text.contains(QLatin1String("Constructor"));
  // Kind indexes the table above, so a number outside 0 to 3 must not reach it. Such an entry gets
  // an empty label.
  const bool known = kind >= 0 && kind <= 3;
  const QString kindWord = constructor ? QStringLiteral("constructor")
                           : known     ? QString::fromLatin1(Kinds[kind])
                                       : QString();
  TFont* font = canvas->Font();
  font->SetStyle(TFontStyles{});
  font->SetColor(selected ? clWhite : (!constructor && known && kind <= 1) ? VarColor : CallColor);
  canvas->TextOut(rect.left() + 2, rect.top() + 2, kindWord);
  // The label column is as wide as its longest word, so the names line up in all rows. It is
  // measured before the font turns bold, in the style the labels are drawn in.
  const int nameX = rect.left() + canvas->TextWidth(QStringLiteral("constructor")) + 6;
  // Unlike NameLength this counts from 0: an entry that begins with some other character has no
  // bold part and is drawn wholly as the rest.
  qsizetype nameLength = 0;
  while (nameLength < text.size() && IsWord(text[nameLength])) ++nameLength;
  font->SetStyle(TFontStyles{fsBold});
  font->SetColor(selected ? clWhite : clBlack);
  canvas->TextOut(nameX, rect.top() + 2, text.left(nameLength));
  QString rest = text.mid(nameLength, 255);
  const qsizetype cut = rest.indexOf(QLatin1String(": Constructor"));
  if (cut >= 0) rest.truncate(cut);
  font->SetStyle(TFontStyles{});
  // The rest starts where the pen stopped after the bold name, so no width has to be worked out.
  canvas->TextOut(canvas->PenPos().X, rect.top() + 2, rest);
}
