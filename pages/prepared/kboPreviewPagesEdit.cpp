// Changes to pages already written: moving objects to the next page,
// placing bands, dropping a first pass, and the editing operations of the
// preview (empty, deleted, modified and appended pages).
#include <cmath>

#include "model/report/kboBand.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLEdits.h"
#include "model/xml/kboXMLSerializer.h"
#include "pages/prepared/kboDictionary.h"
#include "pages/prepared/kboOutline.h"
#include "pages/prepared/kboPreparedItems.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/values/kboMath.h"

void TkboPreviewPages::FreePageItem(TkboXMLItem* item) {
  FUnchangedItems.erase(item);
  delete item;  // leaves its parent's list
}

double TkboPreviewPages::ItemBound(const TkboXMLItem* item, QByteArrayView name,
                                   double (TkboComponent::*sourceValue)() const) const {
  // An attribute that equals the source object's is not written.
  const TkboComponent* source = FDictionary->GetObject(QString::fromUtf8(item->Name()));
  return kbo::FloatProp(item, name, source ? (source->*sourceValue)() : 0);
}

// ---- Moving objects to the next page

int TkboPreviewPages::GetCurPosition() { return PageItem(CurPage())->Count(); }

void TkboPreviewPages::CutObjects(int position) {
  TkboXMLItem* page = CurPageItem();
  TkboXMLItem* cutted = RootChild("cutted");
  position = std::max(position, 0);
  while (page->Count() > position) cutted->AddItem(page->Items(position));
}

void TkboPreviewPages::PasteObjects(double x, double y) {
  TkboXMLItem* cutted = FindRootChild("cutted");
  if (!cutted) return;
  if (cutted->Count() > 0) {
    TkboXMLItem* page = CurPageItem();
    const double dx = x - ItemBound(cutted->Items(0), "l", &TkboComponent::Left);
    const double dy = y - ItemBound(cutted->Items(0), "t", &TkboComponent::Top);
    while (cutted->Count() > 0) {
      TkboXMLItem* item = cutted->Items(0);
      item->SetProp("l", FloatToUtf8(ItemBound(item, "l", &TkboComponent::Left) + dx));
      item->SetProp("t", FloatToUtf8(ItemBound(item, "t", &TkboComponent::Top) + dy));
      page->AddItem(item);
    }
  }
  delete cutted;
}

// ---- Placing bands

bool TkboPreviewPages::BandExists(TkboBand* band) {
  // A chain of bands printed onto one page asks once per band: the page is
  // walked once, not once per band.
  const TkboXMLItem* page = PageItem(CurPage());
  TBandsOnPage& seen = FBandsOnPage;
  const uint64_t edits = kboXMLChildEdits();
  const size_t sourceNames = FDictionary->SourceNames().size();
  if (seen.Page != page || seen.Edits != edits || seen.SourceNames != sourceNames ||
      seen.Scanned > page->Count())
    seen = {page, 0, edits, sourceNames, {}, {}};
  for (; seen.Scanned < page->Count(); ++seen.Scanned)
    if (const TkboComponent* source =
            FDictionary->GetObject(QString::fromUtf8(page->Items(seen.Scanned)->Name()))) {
      if (TkboComponent* counterpart = source->Counterpart())
        seen.Counterparts.insert(counterpart, counterpart);
      seen.Classes.insert(&source->ClassType());
    }
  // Footers of the same kind count whichever template band they came from.
  const bool anyOfClass = kbo::As<TkboPageFooter>(band) || kbo::As<TkboColumnFooter>(band);
  return seen.Counterparts.value(band).Is(band) || (anyOfClass && seen.Classes.contains(&band->ClassType()));
}

double TkboPreviewPages::GetLastY(double columnPosition) {
  double result = 0;
  const TkboXMLItem* page = PageItem(CurPage());
  for (int i = 0; i < page->Count(); ++i) {
    const TkboXMLItem* item = page->Items(i);
    TkboComponent* source = FDictionary->GetObject(QString::fromUtf8(item->Name()));
    if (!kbo::As<TkboBand>(source) || kbo::As<TkboPageFooter>(source) || kbo::As<TkboOverlay>(source))
      continue;
    const double left = ItemBound(item, "l", &TkboComponent::Left);
    // Headers and titles span every column.
    if (columnPosition != 0 && std::abs(left - columnPosition) >= 0.001 && !kbo::As<TkboPageHeader>(source) &&
        !kbo::As<TkboReportTitle>(source))
      continue;
    result = std::max(
        result, ItemBound(item, "t", &TkboComponent::Top) + ItemBound(item, "h", &TkboComponent::Height));
  }
  return result == 0 && FLastY != 0 ? FLastY : result;
}

// ---- Dropping a first pass

void TkboPreviewPages::ClearFirstPassPages() {
  if (FFirstPageIndex == -1) {
    for (int i = 0; i < Root()->Count(); ++i) {
      TkboXMLItem* child = Root()->Items(i);
      if (child->Name() != "anchors" && child->Name() != "logicalpagenumbers") child->Clear();
    }
    FUnchangedItems.clear();
    // The entries are gone; a current level goes back to the root.
    if (static_cast<TkboOutline*>(Outline())->CurItem()) Outline()->LevelRoot();
  } else {
    TkboXMLItem* page = PageItemForWriting(FFirstPageIndex);
    while (page->Count() > FFirstObjectIndex) delete page->Items(page->Count() - 1);
    TkboXMLItem* pages = FindPagesItem();
    while (pages->Count() > FFirstPageIndex + 1) FreePageItem(pages->Items(pages->Count() - 1));
    TkboXMLItem* outline = RootChild("outline");
    while (outline->Count() > FFirstOutlineIndex) {
      // Whatever the current level was, it must not outlive its entry.
      TkboXMLItem* entry = outline->Items(outline->Count() - 1);
      const TkboXMLItem* level = static_cast<TkboOutline*>(Outline())->CurItem();
      for (const TkboXMLItem* it = level; it; it = it->Parent())
        if (it == entry) {
          Outline()->LevelRoot();
          break;
        }
      delete entry;
    }
  }
  ResetLogicalPageNumber();
  SetCurPage(FFirstPageIndex);
  FAllocatedSize = 0;
  PageDamage().Clear();
}

// ---- Editing

void TkboPreviewPages::ForgetBuiltPages() {
  ClearCache();
  PageDamage().Clear();
}

void TkboPreviewPages::AddEmptyPage(int index) {
  TkboXMLItem* pages = FindPagesItem();
  if (index < 0 || index >= pages->Count()) return;
  // The cached pages go while their indexes still name their items.
  ForgetBuiltPages();
  auto* item = new TkboXMLItem;
  item->SetName(pages->Items(index)->Name());
  pages->InsertItem(index, item);
}

void TkboPreviewPages::DeletePage(int index) {
  TkboXMLItem* pages = FindPagesItem();
  if (pages->Count() < 2 || index < 0 || index >= pages->Count()) return;
  ForgetBuiltPages();
  FreePageItem(pages->Items(index));
}

void TkboPreviewPages::ModifyPage(int index, TkboReportPage* page) {
  if (index < 0 || index >= Count())
    throw EkboPreviewPagesError(QStringLiteral("There is no page %1 to modify").arg(index + 1));
  TkboXMLItem* item = PageItemForWriting(index);
  // A whole page stays in memory: it is no copy of what the file cache holds.
  item->SetUnloadable(false);
  item->Clear();
  TkboXMLSerializer serializer(nullptr);
  serializer.WriteRootComponent(page, true, item);
  ForgetBuiltPages();
}

void TkboPreviewPages::CopyOutline(TkboCustomOutline* from, int pageOffset) {
  for (int i = 0; i < from->Count(); ++i) {
    QString text;
    int page = 0, top = 0;
    from->GetItem(i, text, page, top);
    SetCurPage(pageOffset + page);
    Outline()->AddItem(text, top);
    from->LevelDown(i);
    CopyOutline(from, pageOffset);
    from->LevelUp();
    Outline()->LevelUp();
  }
}

void TkboPreviewPages::AddFrom(TkboReport* report) {
  auto* other = kbo::As<TkboPreviewPages>(report->PreviewPages());
  if (!other || other == this)
    throw EkboPreviewPagesError(QStringLiteral("The prepared pages of this report cannot be appended"));
  const int offset = Count();
  TkboXMLItem* pages = FindPagesItem();
  const int count = other->Count();
  for (int i = 0; i < count; ++i) {
    TkboXMLItem* item = pages->Add(TkboReportPage::StaticClassInfo().Name().toUtf8());
    // A page that cannot be built stays as an empty page: the anchors and
    // the outline still point at the pages after it.
    if (const TkboPageHandle page = other->GetPage(i)) {
      TkboXMLSerializer serializer(nullptr);
      serializer.WriteRootComponent(page.get(), true, item);
    }
  }
  if (TkboXMLItem* anchors = other->FindRootChild("anchors")) {
    TkboXMLItem* own = RootChild("anchors");
    for (int i = 0; i < anchors->Count(); ++i) {
      TkboXMLItem* anchor = own->Add("item");
      anchor->SetText(anchors->Items(i)->Text());
      anchor->SetProp("page", QByteArray::number(kbo::IntProp(anchor, "page") + offset));
    }
  }
  Outline()->LevelRoot();
  other->Outline()->LevelRoot();
  CopyOutline(other->Outline(), offset);
  if (count > 0) {
    other->SetCurPage(count - 1);
    FLastY = other->GetLastY(0);
    other->SetCurPage(-1);
  }
  ClearCache();
}
