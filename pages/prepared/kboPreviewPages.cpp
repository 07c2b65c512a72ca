/*
 * Sets up the store of prepared pages and manages the lifetime of its page items. The XML document
 * owns the items, while the page cache, the set of unchanged items, the outline's level and
 * FPagesItem merely refer to them, so ForgetItems has to run before items are freed. PageItem
 * loads an item on demand, PageItemForWriting also marks it as changed, and UnloadPageItem uses
 * that mark to decide whether it must be written again.
 */
#include "pages/prepared/kboPreviewPages.h"

#include "model/bases/kboCustomEngine.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXML.h"
#include "pages/prepared/kboDictionary.h"
#include "pages/prepared/kboOutline.h"
#include "pages/prepared/kboPictureCache.h"
#include "pages/prepared/kboPreparedItems.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboPreviewPages, c) {}

namespace {

kbo::Owned<TkboCustomOutline> CreateOutline(TkboCustomPreviewPages* pages) {
  return kbo::Owned<TkboCustomOutline>(kbo::Create<TkboOutline>(pages));
}

}  // namespace

kbo::Owned<TkboCustomPreviewPages> kboCreatePreviewPages(TkboReport* report) {
  return kbo::Owned<TkboCustomPreviewPages>(kbo::Create<TkboPreviewPages>(report));
}

TkboPreviewPages::TkboPreviewPages(TkboReport* report)
    : TkboCustomPreviewPages(report, CreateOutline),
      FDictionary(kbo::MakeOwned<TkboDictionary>()),
      FXMLDoc(std::make_unique<TkboXMLDocument>()),
      FPictureCache(std::make_unique<TkboPictureCache>()) {
  FXMLDoc->Root()->SetName("preparedreport");
  // The cast holds because CreateOutline, passed to the base class above, makes a TkboOutline.
  static_cast<TkboOutline*>(Outline())->SetDocument(FXMLDoc.get());
  if (!report) return;
  // The pages' pictures count with the report's; pages kept built only for
  // speed make room for a picture that would not fit.
  FPixelAccount = report->PixelAccount();
  FPictureCache->SetPixelAccount(FPixelAccount);
  // The callback captures this, and the shared account can outlive the store, so BeforeDestruction
  // has to remove it, under the same key.
  FPixelAccount->AddReclaim(this, [this] {
    ClearCache();
    FPictureCache->ForgetDecoded();
  });
}

TkboPreviewPages::~TkboPreviewPages() = default;

void TkboPreviewPages::BeforeDestruction() {
  // Cached pages may outlive the store in the handles of their callers; the
  // store's own references go first.
  if (FPixelAccount) FPixelAccount->RemoveReclaim(this);
  FPageCache.clear();
  FLastObjectOver.reset();
  TkboCustomPreviewPages::BeforeDestruction();
}

// ---- Items of the document

TkboXMLItem* TkboPreviewPages::Root() const { return FXMLDoc->Root(); }

TkboXMLItem* TkboPreviewPages::RootChild(const QByteArray& name) const { return Root()->FindItem(name); }

TkboXMLItem* TkboPreviewPages::FindRootChild(QByteArrayView name) const {
  const int i = Root()->Find(name);
  return i < 0 ? nullptr : Root()->Items(i);
}

// The element is created when missing, so even Count can add an empty "previewpages" to the
// document.
TkboXMLItem* TkboPreviewPages::FindPagesItem() {
  // Looked up by view: the preview asks once per page and call.
  FPagesItem = FindRootChild("previewpages");
  if (!FPagesItem) FPagesItem = Root()->Add("previewpages");
  return FPagesItem;
}

TkboXMLItem* TkboPreviewPages::PageItem(int index) {
  TkboXMLItem* item = kbo::ChildAt(FindPagesItem(), index);
  if (!item->Loaded()) {
    FXMLDoc->LoadItem(item);
    // Just read back, the item equals its stored copy until PageItemForWriting takes it out of the
    // set.
    if (item->Unloadable()) FUnchangedItems.insert(item);
  }
  return item;
}

// Changes must go through here. After a change made through PageItem, UnloadPageItem would find
// the item still in the set and merely clear it, losing the change.
TkboXMLItem* TkboPreviewPages::PageItemForWriting(int index) {
  TkboXMLItem* item = PageItem(index);
  FUnchangedItems.erase(item);
  return item;
}

void TkboPreviewPages::UnloadPageItem(TkboXMLItem* item) {
  if (!item->Unloadable() || !item->Loaded()) return;
  // What was read back unchanged still lies where it was read from.
  if (FUnchangedItems.erase(item) > 0)
    item->Clear();
  else
    FXMLDoc->UnloadItem(item);
}

bool TkboPreviewPages::UseFileCache() const { return Report() && Report()->EngineOptions()->UseFileCache(); }

bool TkboPreviewPages::IsWholePageItem(const TkboXMLItem* item) {
  return item->Name().compare("TkboReportPage", Qt::CaseInsensitive) == 0 ||
         item->Name().compare("TkboDMPPage", Qt::CaseInsensitive) == 0;
}

bool TkboPreviewPages::IsWholePage(int index) {
  return index >= 0 && index < Count() && IsWholePageItem(FindPagesItem()->Items(index));
}

// "page12" gives source page 12, counted from 0; "page", "page1x" and a number past the last
// source page give null. Five digits reach 99999 at most, so the conversion cannot overflow.
TkboReportPage* TkboPreviewPages::SourcePageOf(const TkboXMLItem* item) const {
  const QByteArray& name = item->Name();
  if (!name.startsWith("page")) return nullptr;
  // At most five digits name the source page; anything else names none.
  const QByteArrayView digits = QByteArrayView(name).sliced(4);
  if (digits.isEmpty() || digits.size() > 5) return nullptr;
  for (char ch : digits)
    if (ch < '0' || ch > '9') return nullptr;
  const int index = digits.toInt();
  return index < int(FSourcePages.size()) ? FSourcePages[size_t(index)].get() : nullptr;
}

// Compares addresses of template pages, not names or contents. The result is the same index that
// SourcePageOf reads from an item's name.
int TkboPreviewPages::SourcePageIndex(TkboReportPage* templatePage) const {
  for (size_t i = 0; i < FSourcePages.size(); ++i)
    if (FSourcePages[i]->Counterpart() == templatePage) return int(i);
  return -1;
}

bool TkboPreviewPages::InFinalPassOfDoublePass() const {
  return Engine() && Engine()->FinalPass() && Report() && Report()->EngineOptions()->DoublePass();
}

void TkboPreviewPages::AddError(const QString& message) {
  if (Report()) Report()->Errors().Add(message);
  // FPageInHand is -1 unless a TPageInHand is alive, so an error outside a page's build or draw
  // damages no page.
  if (FPageInHand >= 0) PageDamage().Add(FPageInHand, message);
}

// ---- Pages

int TkboPreviewPages::Count() { return FindPagesItem()->Count(); }

void TkboPreviewPages::ForgetItems() {
  FPageCache.clear();
  PageDamage().Clear();
  FLastObjectOver.reset();
  FUnchangedItems.clear();
  static_cast<TkboOutline*>(Outline())->ResetLevel();
  FPagesItem = nullptr;
}

void TkboPreviewPages::Clear() {
  // Has to come before the document is cleared: afterwards the cached pages' items and the
  // outline's level would point to freed elements.
  ForgetItems();
  FSourcePages.clear();
  FXMLDoc->Clear();
  FDictionary->Clear();
  FPictureCache->Clear();
  SetCurPage(-1);
  FAllocatedSize = 0;
  FLastY = 0;
}

void TkboPreviewPages::Initialize() {
  TkboReport* report = Report();
  // Needs a store made with a report. The picture cache ignores both settings while it holds a
  // stream, so they take effect only on an empty cache, such as after Clear.
  FPictureCache->SetUseFileCache(report->PreviewOptions()->PictureCacheInFile);
  FPictureCache->SetTempDir(report->EngineOptions()->TempDir());
  FXMLDoc->SetTempDir(report->EngineOptions()->TempDir());
  report->ProgressStart(ptRunning);
}
