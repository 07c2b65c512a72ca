// Page objects built from their items, and the cache of the most recently
// used ones. Items come from files as well as from the engine, so a page or
// object that cannot be built is reported in the report's errors, never
// trusted.
#include "model/bases/kboCustomEngine.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboDictionary.h"
#include "pages/prepared/kboPictureCache.h"
#include "pages/prepared/kboPreparedItems.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboPrinterTables.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"

namespace {

// Only views and bands stand on a page.
bool CanStandOnPage(const kbo::ClassInfo& cls) {
  return cls.InheritsFrom(TkboView::StaticClassInfo()) || cls.InheritsFrom(TkboBand::StaticClassInfo());
}

// A page side in whole pixels, for any number: a page built by a script may
// be of any size, which the layout takes as damage outside
// (0, kboMaxPageSide].
int PageSide(double side) { return !(side > 0) ? 0 : int(Round(std::min(side, kboMaxPageSide + 1))); }

QPoint PageSize(const TkboReportPage& page) {
  return QPoint(PageSide(page.Width()), PageSide(page.Height()));
}

// What a page lacks when its dictionary entry (Key, with the path
// "Page<n>.<object name>") names no object.
QString MissingObjectText(const QString& path, const QString& key) {
  const qsizetype dot = path.indexOf(u'.');
  const QString name = dot >= 0 && dot + 1 < path.size() ? path.mid(dot + 1) : key;
  return QStringLiteral("The object \"%1\" is missing from the file; the page is shown without it").arg(name);
}

// What the user is told of a value the file gives an object that cannot be
// read: the object by its name in the template (else Obj's), the property
// when the file names one, and the value, cut short.
QString UnreadValueText(QString name, TPersistent* obj, QByteArrayView attribute, const QString& value) {
  if (name.isEmpty())
    if (auto* comp = kbo::As<TkboComponent>(obj)) name = comp->Name();
  constexpr qsizetype kShownValue = 40;
  const QString shown = value.size() > kShownValue ? value.left(kShownValue) + QChar(0x2026) : value;
  const QString what = obj->ClassType().FindPropertyUtf8(attribute)
                           ? QStringLiteral("its %1 \"%2\"").arg(QString::fromUtf8(attribute), shown)
                           : QStringLiteral("the value \"%1\"").arg(shown);
  return QStringLiteral("%1 is shown without %2, which cannot be read")
      .arg(name.isEmpty() ? QStringLiteral("An object of the page") : name, what);
}

}  // namespace

// ---- Building

TkboComponent* TkboPreviewPages::BuildObject(TkboXMLItem* item, TkboComponent* parent, bool useDictionary,
                                             TkboXMLSerializer& serializer) {
  const QString key = QString::fromUtf8(item->Name());
  TkboComponent* source = useDictionary ? FDictionary->GetObject(key) : nullptr;
  if (!source && useDictionary) {
    if (const std::optional<QString> path = FDictionary->MissingSourceName(key)) {
      AddError(MissingObjectText(*path, key));
      return nullptr;
    }
  }
  // Attributes later in the text win: the page object's over its source's.
  // Two blanks mark what follows as a difference text (its font style bits
  // differ); written to a file or the temporary file, an item's text loses
  // its own leading blank. An object of csDefaultDiff holds all its
  // attributes first.
  const QByteArray separator = source && !source->ComponentStyle().Contains(csDefaultDiff) ? "  " : " ";
  const QByteArray text = (source ? source->StoredText() : item->Name()) + separator + item->Text();
  const QByteArrayView className = QByteArrayView(text).first(text.indexOf(' '));
  const kbo::ClassInfo* cls = kbo::GetClassUtf8(className);
  if (!cls) {
    // A damaged key or an unknown class: what the user sees is an object
    // left out; its name in the file only follows.
    AddError(QStringLiteral("An object of the page is of no kind this program knows (\"%1\"); the page is "
                            "shown without it")
                 .arg(QString::fromUtf8(className)));
    return nullptr;
  }
  if (!CanStandOnPage(*cls)) {
    AddError(QStringLiteral("An object of the page is of a kind that cannot stand on a page (\"%1\"); the "
                            "page is shown without it")
                 .arg(cls->Name()));
    return nullptr;
  }
  TkboComponent* obj = nullptr;
  {
    serializer.OnValueError = [this, name = source ? source->Name() : QString()](
                                  TPersistent* read, QByteArrayView attribute, const QString& value) {
      AddError(UnreadValueText(name, read, attribute, value));
    };
    const kbo::ScopeGuard unhook([&serializer] { serializer.OnValueError = nullptr; });
    try {
      obj = serializer.ReadComponentStr(parent, text, true);
    } catch (const Exception& e) {
      AddError(QStringLiteral("An object of the page cannot be read (%1); the page is shown without it")
                   .arg(e.Message()));
      return nullptr;
    }
  }
  if (source) obj->SetName(source->Name());
  if (auto* picture = kbo::As<TkboPictureView>(obj); picture && picture->Picture()->Empty())
    if (const QString error = FPictureCache->GetPicture(picture); !error.isEmpty())
      AddError(QStringLiteral("The picture %1 is not shown: %2").arg(obj->Name(), error));
  if (auto* memo = kbo::As<TkboMemoView>(obj)) memo->ApplyPreviewHighlight();
  return obj;
}

void TkboPreviewPages::BuildObjects(TkboXMLItem* item, TkboComponent* parent, bool useDictionary,
                                    TkboXMLSerializer& serializer) {
  for (int i = 0; i < item->Count(); ++i) {
    TkboXMLItem* child = item->Items(i);
    if (TkboComponent* obj = BuildObject(child, parent, useDictionary, serializer))
      BuildObjects(child, obj, useDictionary, serializer);
  }
}

TkboReportPage* TkboPreviewPages::BuildPage(TkboXMLItem* item, TkboXMLSerializer& serializer) {
  kbo::Owned<TkboReportPage> page;
  const bool whole = IsWholePageItem(item);
  if (whole) {
    TkboComponent* read = serializer.ReadComponentStr(nullptr, item->Name() + ' ' + item->Text(), true);
    page.reset(kbo::As<TkboReportPage>(read));
    if (!page) {
      TObject::Free(read);
      throw EkboPreviewPagesError(QStringLiteral("The file holds no page here; it shows as a blank sheet"));
    }
  } else {
    TkboReportPage* source = SourcePageOf(item);
    if (!source)
      throw EkboPreviewPagesError(
          QStringLiteral("The file lacks the template page the page is built on; it shows as a blank sheet"));
    page = PageLike(source);
  }
  BuildObjects(item, page.get(), !whole, serializer);
  page->AlignChildren();
  return page.release();
}

kbo::Owned<TkboReportPage> TkboPreviewPages::PageLike(TkboReportPage* source) {
  kbo::Owned<TkboReportPage> page(kbo::As<TkboDMPPage>(source) ? kbo::Create<TkboDMPPage>(nullptr)
                                                               : kbo::Create<TkboReportPage>(nullptr));
  page->Assign(source);
  page->SetName(source->Name());
  return page;
}

TkboPageHandle TkboPreviewPages::GetPage(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  const TPageInHand hand(*this, index);
  // While the engine runs, pages change under the cache.
  if (!Engine() || !Engine()->Running()) {
    for (auto it = FPageCache.begin(); it != FPageCache.end(); ++it)
      if (it->Index == index) {
        FPageCache.splice(FPageCache.begin(), FPageCache, it);
        return it->Page;
      }
  }
  TkboPageHandle page;
  TkboXMLSerializer serializer(nullptr);
  // A page still in the copy of a deferred load goes back to it once built:
  // its objects are what is kept (in the cache), and a search, print or
  // export holds one page's items at a time.
  const TkboXMLItem* unread = FindPagesItem()->Items(index);
  const bool deferred = !unread->Loaded() && !unread->Unloadable();
  try {
    TkboXMLItem* item = PageItem(index);
    const kbo::ScopeGuard release([this, item, deferred] {
      if (deferred) FXMLDoc->ReleaseItem(item);
    });
    page = TkboPageHandle(BuildPage(item, serializer), [](TkboReportPage* p) { TObject::Free(p); });
  } catch (const EkboPreviewPagesError& e) {
    AddError(e.Message());
    return nullptr;
  } catch (const Exception& e) {
    AddError(QStringLiteral("The page cannot be read from the file (%1); it shows as a blank sheet")
                 .arg(e.Message()));
    return nullptr;
  }
  for (int i = 0; i < serializer.Errors().Count(); ++i) AddError(serializer.Errors().Strings(i));
  CachePage(index, page);
  return page;
}

TkboPageHandle TkboPreviewPages::ShownPage(int index) {
  if (TkboPageHandle page = GetPage(index)) return page;
  if (index < 0 || index >= Count()) return nullptr;
  TkboReportPage* source = SourcePageOf(FindPagesItem()->Items(index));
  kbo::Owned<TkboReportPage> blank = source ? PageLike(source) : kbo::MakeOwned<TkboReportPage>(nullptr);
  if (!source) blank->SetPaperSize(kboDefaultPaper);
  return TkboPageHandle(std::move(blank));
}

QPoint TkboPreviewPages::GetPageSize(int index) {
  if (index < 0 || index >= Count()) return {};
  // The size of a page that refers to a source page is the source page's.
  const TkboXMLItem* item = FindPagesItem()->Items(index);
  if (const TkboReportPage* source = SourcePageOf(item)) return PageSize(*source);
  if (!IsWholePageItem(item)) return {};
  const TkboPageHandle page = GetPage(index);
  return page ? PageSize(*page) : QPoint();
}

// ---- The cache

std::vector<int> TkboPreviewPages::CachedPages() const {
  std::vector<int> indexes;
  for (const TCacheEntry& entry : FPageCache) indexes.push_back(entry.Index);
  return indexes;
}

void TkboPreviewPages::DropCacheEntry(const TCacheEntry& entry) {
  TkboXMLItem* pages = FindRootChild("previewpages");
  if (UseFileCache() && pages && entry.Index < pages->Count()) UnloadPageItem(pages->Items(entry.Index));
}

void TkboPreviewPages::CachePage(int index, const TkboPageHandle& page) {
  // A page built again while the engine ran replaces its older build.
  FPageCache.remove_if([index](const TCacheEntry& entry) { return entry.Index == index; });
  FPageCache.push_front({index, page});
  const size_t limit = size_t(std::max(Report() ? Report()->PreviewOptions()->PagesInCache : 50, 1));
  while (FPageCache.size() > limit) {
    const TCacheEntry last = std::move(FPageCache.back());
    FPageCache.pop_back();
    DropCacheEntry(last);
  }
}

void TkboPreviewPages::ClearCache() {
  // The entries leave the cache first: unloading runs with a consistent cache.
  std::list<TCacheEntry> entries;
  entries.swap(FPageCache);
  for (const TCacheEntry& entry : entries) DropCacheEntry(entry);
}
