/*
 * Builds and walks a tree of outline entries kept as XML items with text, page and top properties.
 * FCurItem is the cursor that the methods share: AddItem moves it into the new entry, so a sibling
 * needs LevelUp first. ShiftItems moves entries already written to the current page and a new top.
 */
#include "pages/prepared/kboOutline.h"

#include "model/xml/kboXML.h"
#include "pages/prepared/kboPreparedItems.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboOutline, c) {}

namespace {

// Page + PageDelta and Top + Delta for the entry and every entry below it.
void ShiftEntry(TkboXMLItem* item, int pageDelta, int delta) {
  item->SetProp("page", QByteArray::number(kbo::IntProp(item, "page") + pageDelta));
  item->SetProp("top", QByteArray::number(kbo::IntProp(item, "top") + delta));
  // Children get the same deltas as their parent, so the distances between entries are kept.
  for (int i = 0; i < item->Count(); ++i) ShiftEntry(item->Items(i), pageDelta, delta);
}

}  // namespace

TkboXMLItem* TkboOutline::Level() const {
  if (!FCurItem) throw EkboOutlineError(QStringLiteral("The outline has no current level"));
  return FCurItem;
}

void TkboOutline::SetDocument(TkboXMLDocument* document) {
  FDocument = document;
  ResetLevel();
}

// Without a current level this gives 0, where methods that go through Level() throw.
int TkboOutline::Count() { return FCurItem ? FCurItem->Count() : 0; }

void TkboOutline::AddItem(const QString& text, int top) {
  TkboXMLItem* item = Level()->Add("item");
  item->SetProp("text", text.toUtf8());  // escaped by SetProp
  item->SetProp("page", QByteArray::number(PreviewPages()->CurPage()));
  item->SetProp("top", QByteArray::number(top));
  FCurItem = item;
}

void TkboOutline::LevelDown(int index) { FCurItem = kbo::ChildAt(Level(), index); }

void TkboOutline::LevelRoot() {
  if (!FDocument) throw EkboOutlineError(QStringLiteral("The outline has no document"));
  FCurItem = FDocument->Root()->FindItem("outline");
}

// Does nothing without a current item.
void TkboOutline::LevelUp() {
  // The "outline" element is the child of the document's root.
  if (FCurItem && FCurItem->Parent() && FCurItem->Parent() != FCurItem->GetRoot())
    FCurItem = FCurItem->Parent();
}

void TkboOutline::GetItem(int index, QString& text, int& page, int& top) {
  const TkboXMLItem* item = kbo::ChildAt(Level(), index);
  text = QString::fromUtf8(item->Prop("text"));
  kbo::ReadIntProp(item, "page", page);
  kbo::ReadIntProp(item, "top", top);
}

// Only the sibling right after from is moved, with all below it; from itself and later siblings
// keep their positions.
void TkboOutline::ShiftItems(TkboXMLItem* from, int newTop) {
  if (!from || !from->Parent()) return;
  TkboXMLItem* parent = from->Parent();
  const int next = parent->IndexOf(from) + 1;
  // Nothing follows from when it is the last child; an index of -1 would make next 0 and also ends
  // here.
  if (next <= 0 || next >= parent->Count()) return;
  // For an entry on page 2 at top 600 with a child at 640, current page 3 and newTop 100 give
  // deltas of 1 and -500: both go to page 3, at 100 and 140.
  TkboXMLItem* item = parent->Items(next);
  // A block moved to the next column stays on its page.
  ShiftEntry(item, PreviewPages()->CurPage() - kbo::IntProp(item, "page"),
             newTop - kbo::IntProp(item, "top"));
}

// The null returned for an empty level makes ShiftItems do nothing when passed as from.
TkboXMLItem* TkboOutline::LastItem() {
  TkboXMLItem* level = Level();
  return level->Count() > 0 ? level->Items(level->Count() - 1) : nullptr;
}
