// What the engine writes during a run: source pages and their objects,
// pages and the objects printed on them, passes, logical page numbers,
// anchors, page dimensions and column states.
#include "model/bases/kboCustomEngine.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "pages/prepared/kboDictionary.h"
#include "pages/prepared/kboPictureCache.h"
#include "pages/prepared/kboPreparedItems.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/graphics/kboUnits.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"
#include "platform/values/kboUtf8.h"

namespace {

// Sets attributes of a one-line text (a class name, then the attributes).
void SetOneLineAttrs(QByteArray& text, std::initializer_list<std::pair<QByteArrayView, QByteArray>> attrs) {
  // A text with no blank is a bare class name: the attributes start out empty and the whole text
  // is kept as the name when the line is put together again.
  const qsizetype blank = text.indexOf(' ');
  TkboXMLItem item;
  item.SetText(blank < 0 ? QByteArray() : text.mid(blank + 1));
  for (const auto& [name, value] : attrs) item.SetProp(name, value);
  text = (blank < 0 ? text : text.left(blank)) + ' ' + item.Text();
}

// Name, sharing the text of the last child's name when they are equal: one
// item per page must not cost a name each.
QByteArray SharedName(const TkboXMLItem* parent, const QByteArray& name) {
  // A QByteArray copy shares its buffer, so returning the last child's name costs no new bytes.
  // Only the last child is compared, so a run of equal names shares one buffer and a different
  // name in between starts a new one.
  const int count = parent->Count();
  return count > 0 && parent->Items(count - 1)->Name() == name ? parent->Items(count - 1)->Name() : name;
}

}  // namespace

// ---- Source pages

void TkboPreviewPages::CopyTree(TkboComponent* obj, TkboComponent* copy,
                                std::vector<std::pair<TkboComponent*, TkboComponent*>>& pairs) {
  {
    // The picture goes to the picture cache page by page, not into the copy.
    auto* picture = kbo::As<TkboPictureView>(obj);
    const bool stored = picture && picture->IsPictureStored();
    // The flag is changed on the report's own object, not on the copy, so it must be put back even
    // when Assign throws.
    if (picture) picture->SetPictureStored(false);
    const kbo::ScopeGuard restore([&] {
      if (picture) picture->SetPictureStored(stored);
    });
    copy->Assign(obj);
  }
  copy->SetName(obj->Name());
  for (TkboComponent* child : obj->Objects()) {
    // Objects that previews do not show are visited, not copied, and their
    // children not visited.
    const size_t at = pairs.size();
    // The pair is entered before the children are visited, so parents come before their children.
    // It is later reached by index, because the recursive call appends to the same vector and may
    // move its elements.
    pairs.emplace_back(child, nullptr);
    if (!child->ComponentStyle().Contains(csPreviewVisible)) continue;
    auto* childCopy = kbo::As<TkboComponent>(child->ClassType().Create(copy));
    pairs[at].second = childCopy;
    CopyTree(child, childCopy, pairs);
  }
}

// Enters a copy in the dictionary and links it with its original. The path names the last source
// page, so that page must already be in FSourcePages: with two pages there, a copy named Memo1
// gets the path "Page1.Memo1".
void TkboPreviewPages::RegisterSourceObject(TkboComponent* obj, TkboComponent* copy, const QString& prefix) {
  const QString path = QStringLiteral("Page%1.%2").arg(FSourcePages.size() - 1).arg(copy->Name());
  const QString key = FDictionary->AddUnique(prefix, path, copy);
  // The data link is cleared before the text is written below, so the text is taken from a memo
  // without one.
  if (auto* memo = kbo::As<TkboCustomMemoView>(copy)) {
    memo->SetDataSet(nullptr);
    memo->SetDataField(QString());
  }
  // Copies of this style store their class name alone; ObjectText matches this by writing such
  // objects with AllDiff in the final pass.
  if (copy->ComponentStyle().Contains(csDefaultDiff)) {
    copy->SetStoredText(copy->ClassName().toUtf8());
  } else {
    TkboXMLSerializer serializer(nullptr);
    copy->SetStoredText(serializer.WriteComponentStr(copy));
  }
  // StoreObject and ObjectText work from these two links: the key becomes the item's name and the
  // counterpart is what the object is compared with.
  obj->SetCounterpart(copy);
  obj->SetDictionaryKey(key);
  copy->SetDictionaryKey(key);
}

namespace {

// The prefix of short names: "b" for bands, else the object kind's first
// letter ("m" for memos).
QString NamePrefix(const TkboComponent* copy) { return copy->BaseName().left(1).toLower(); }

}  // namespace

void TkboPreviewPages::AddSourcePage(TkboReportPage* page) {
  std::vector<std::pair<TkboComponent*, TkboComponent*>> pairs;
  kbo::Owned<TkboReportPage> copy(kbo::As<TkboReportPage>(page->ClassType().Create(nullptr)));
  CopyTree(page, copy.get(), pairs);
  // The page is not among the pairs, so its link is set here; Finish cuts it again.
  copy->SetCounterpart(page);
  // The page must be in the list before the loop, since RegisterSourceObject takes its number from
  // the list's size. The move leaves the copied objects where they are, so the pointers in the
  // pairs stay valid.
  FSourcePages.push_back(std::move(copy));
  for (const auto& [obj, objCopy] : pairs) {
    if (!objCopy) {
      obj->NotCopiedToSourcePage();
      continue;
    }
    RegisterSourceObject(obj, objCopy,
                         kbo::As<TkboBand>(objCopy) ? QStringLiteral("b") : NamePrefix(objCopy));
    objCopy->SetCounterpart(obj);
  }
}

void TkboPreviewPages::AddToSourcePage(TkboComponent* obj) {
  if (FSourcePages.empty()) throw EkboPreviewPagesError(QStringLiteral("There is no source page to add to"));
  auto* copy = kbo::As<TkboComponent>(obj->ClassType().Create(FSourcePages.back().get()));
  copy->Assign(obj);
  // The name must be unique before registration, which builds the dictionary path from it.
  copy->CreateUniqueName();
  RegisterSourceObject(obj, copy, NamePrefix(copy));
}

// ---- Pages and objects

void TkboPreviewPages::UnloadWrittenPages() {
  TkboXMLItem* pages = FPagesItem;
  // Back from the page before the one being filled, to the first page that
  // already went out.
  for (int i = pages->Count() - 2; i >= 0; --i) {
    // With ten pages of which the first six are already out, this unloads pages 8, 7 and 6 (from
    // 0) and stops at 5, so a long run does not walk all its pages each time.
    TkboXMLItem* item = pages->Items(i);
    if (!item->Loaded()) break;
    UnloadPageItem(item);
  }
  // The count starts again from zero, so the next unloading comes after another full limit's worth
  // of objects.
  FAllocatedSize = 0;
}

void TkboPreviewPages::AddPage(TkboReportPage* page) {
  TkboXMLItem* pages = FindPagesItem();
  // The limit is in megabytes. It is widened before multiplying, as 2048 * 1048576 no longer fits
  // a 32-bit int.
  if (UseFileCache() && FAllocatedSize > int64_t(Report()->EngineOptions()->MaxMemSize()) * 1048576)
    UnloadWrittenPages();
  SetCurPage(CurPage() + 1);
  // Unless a page is to be added, moving onto a page that exists just makes it current: no item
  // and no logical number are added.
  if (CurPage() < pages->Count() && AddPageAction() != apAdd) return;
  TkboXMLItem* item = pages->Add(SharedName(pages, "page" + QByteArray::number(SourcePageIndex(page))));
  // The count includes the new page, so the first two pages are never marked here.
  if (pages->Count() > 2) item->SetUnloadable(true);
  if (Report()) Report()->Progress(ptRunning, CurPage() + 1);
  // A request to add holds for one page; after it, existing pages are written over again.
  SetAddPageAction(apWriteOver);
  SetCurPage(pages->Count() - 1);
  IncLogicalPageNumber();
}

// Without a counterpart, or on a page stored whole, the text is complete; otherwise it holds
// differences from the source copy. Before the final pass the base class's Diff is called by its
// qualified name, which bypasses the overrides of the object's own class.
QByteArray TkboPreviewPages::ObjectText(TkboComponent* obj, bool wholeObjects) const {
  TkboComponent* counterpart = obj->Counterpart();
  if (!counterpart || wholeObjects) return obj->AllDiff(nullptr);
  // The first pass needs positions and sizes only, whatever the object.
  if (!Engine() || !Engine()->FinalPass()) return obj->TkboComponent::Diff(counterpart);
  if (obj->ComponentStyle().Contains(csDefaultDiff)) return obj->AllDiff(counterpart);
  return obj->Diff(counterpart);
}

void TkboPreviewPages::StoreObject(TkboComponent* obj, TkboXMLItem* parent, bool wholeObjects) {
  // Leaving here drops the children too, even those visible themselves.
  if (!obj->Visible() || !obj->ComponentStyle().Contains(csPreviewVisible)) return;
  const QByteArray name =
      !obj->Counterpart() || wholeObjects ? obj->ClassName().toUtf8() : obj->DictionaryKeyUtf8();
  TkboXMLItem* item = parent->Add(name);
  item->SetText(ObjectText(obj, wholeObjects));
  // A running estimate that AddPage compares with the memory limit; each child adds its own share
  // in the recursion.
  FAllocatedSize += name.size() + item->Text().size() + int64_t(sizeof(TkboXMLItem)) + 16;
  for (TkboComponent* child : obj->Objects()) StoreObject(child, item, wholeObjects);
}

void TkboPreviewPages::AddObject(TkboComponent* obj) {
  TkboXMLItem* item = CurPageItem();
  StoreObject(obj, item, IsWholePageItem(item));
}

void TkboPreviewPages::AddPicture(TkboPictureView* picture) { FPictureCache->AddPicture(picture); }

// ---- Passes

void TkboPreviewPages::BeginPass() {
  // The last page there before this pass, or -1 when there is none; the object and outline indexes
  // then keep their old values. ResetLogicalPageNumber uses it as its lower bound, so it must be
  // set before that call.
  FFirstPageIndex = Count() - 1;
  if (FFirstPageIndex != -1) {
    FFirstObjectIndex = PageItem(FFirstPageIndex)->Count();
    FFirstOutlineIndex = RootChild("outline")->Count();
  }
  ResetLogicalPageNumber();
}

void TkboPreviewPages::Finish() {
  FLastY = 0;
  ClearCache();
  for (const kbo::Owned<TkboReportPage>& page : FSourcePages) page->SetCounterpart(nullptr);
  if (Report()) Report()->ProgressStop(ptRunning);
}

// ---- Logical page numbers

void TkboPreviewPages::IncLogicalPageNumber() {
  // Neither this nor ResetLogicalPageNumber changes anything in that pass, so the numbers and
  // totals written earlier stay.
  if (InFinalPassOfDoublePass()) return;
  ++FLogicalPageN;
  TkboXMLItem* numbers = RootChild("logicalpagenumbers");
  numbers->Add(SharedName(numbers, "page"))->SetProp("n", QByteArray::number(FLogicalPageN));
}

// Closes a group by writing its total into its pages. After pages numbered 1, 2 and 3, each gets a
// "t" of 3, going backwards until the one numbered 1, and the next page added is numbered 1.
void TkboPreviewPages::ResetLogicalPageNumber() {
  if (InFinalPassOfDoublePass()) return;
  TkboXMLItem* numbers = RootChild("logicalpagenumbers");
  // Back to the first page of the group, which is numbered 1.
  for (int i = CurPage(); i > FFirstPageIndex && i < numbers->Count(); --i) {
    TkboXMLItem* item = numbers->Items(i);
    item->SetProp("t", QByteArray::number(FLogicalPageN));
    if (item->Prop("n") == "1") break;
  }
  FLogicalPageN = 0;
}

int TkboPreviewPages::GetLogicalPageNo() {
  const TkboXMLItem* numbers = FindRootChild("logicalpagenumbers");
  int n = 0;
  if (numbers && CurPage() >= 0 && CurPage() < numbers->Count() &&
      kbo::ReadIntProp(numbers->Items(CurPage()), "n", n))
    return n;
  return CurPage() - FirstPage() + 1;
}

int TkboPreviewPages::GetLogicalTotalPages() {
  const TkboXMLItem* numbers = FindRootChild("logicalpagenumbers");
  // The total is written when the group is closed by ResetLogicalPageNumber; until then this gives
  // 0.
  if (numbers && CurPage() >= 0 && CurPage() < numbers->Count())
    return kbo::IntProp(numbers->Items(CurPage()), "t", 0);
  return (Engine() ? Engine()->TotalPages() : 0) - FirstPage();
}

// ---- Anchors

void TkboPreviewPages::AddAnchor(const QString& text) {
  TkboXMLItem* item = RootChild("anchors")->Add("item");
  item->SetProp("text", text.toUtf8());  // escaped by SetProp
  // Pages are stored counted from 0; GetAnchorPage adds the 1.
  item->SetProp("page", QByteArray::number(CurPage()));
  item->SetProp("top", QByteArray::number(Engine() ? Round(Engine()->CurY()) : 0));
}

TkboXMLItem* TkboPreviewPages::FindAnchor(const QString& text) {
  TkboXMLItem* anchors = FindRootChild("anchors");
  // Searched from the end, so of several anchors with the same text the last one added is found.
  for (int i = anchors ? anchors->Count() - 1 : -1; i >= 0; --i)
    if (Utf8SameText(QString::fromUtf8(anchors->Items(i)->Prop("text")), text)) return anchors->Items(i);
  return nullptr;
}

int TkboPreviewPages::GetAnchorPage(const QString& text) {
  const TkboXMLItem* anchor = FindAnchor(text);
  int page = 0;
  // An unknown anchor gives page 1, which callers cannot tell from an anchor that is on the first
  // page.
  return anchor && kbo::ReadIntProp(anchor, "page", page) ? page + 1 : 1;
}

int TkboPreviewPages::GetAnchorCurPosition() {
  const TkboXMLItem* anchors = FindRootChild("anchors");
  // The index of the last anchor, or -1 when there is none. ShiftAnchors starts one past the
  // position it is given, so it moves just the anchors added after this was read, and -1 moves
  // them all.
  return (anchors ? anchors->Count() : 0) - 1;
}

void TkboPreviewPages::ShiftAnchors(int from, int newTop) {
  TkboXMLItem* anchors = FindRootChild("anchors");
  if (!anchors || from + 1 < 0 || from + 1 >= anchors->Count()) return;
  // Both shifts are taken from the first anchor of the block before the loop changes it. If it
  // stands at 700 on page 2 and goes to 50 on page 3, the shifts are -650 and 1, and an anchor at
  // 740 lands at 90.
  const int delta = newTop - kbo::IntProp(anchors->Items(from + 1), "top");
  // The block moves from its page to the current one: none for a column.
  const int pageDelta = CurPage() - kbo::IntProp(anchors->Items(from + 1), "page");
  for (int i = from + 1; i < anchors->Count(); ++i) {
    TkboXMLItem* anchor = anchors->Items(i);
    anchor->SetProp("page", QByteArray::number(kbo::IntProp(anchor, "page") + pageDelta));
    anchor->SetProp("top", QByteArray::number(kbo::IntProp(anchor, "top") + delta));
  }
}

// ---- Page dimensions and columns

void TkboPreviewPages::UpdatePageDimensions(TkboReportPage* page, double width, double height) {
  const int index = SourcePageIndex(page);
  if (index < 0) return;
  TkboReportPage* source = FSourcePages[size_t(index)].get();
  // Width and height come in pixels and are divided into millimetres.
  source->SetSizeAndDimensions(256, width / kb01cm, height / kb01cm);
  if (source->StoredText().isEmpty()) return;
  QByteArray text = source->StoredText();
  // The stored text was written earlier, so the new size is patched into it, with values read back
  // from the page so that both agree.
  SetOneLineAttrs(text, {{"PaperSize", "256"},
                         {"PaperWidth", FloatToUtf8(source->PaperWidth())},
                         {"PaperHeight", FloatToUtf8(source->PaperHeight())}});
  source->SetStoredText(text);
}

void TkboPreviewPages::SaveColumnState(int columnNo, double columnPos, bool force) {
  TkboXMLItem* item = CurPageItem();
  // Zeros are left out to keep items short; force writes them, which is needed to replace a value
  // saved before.
  if (columnNo > 0 || force) item->SetProp("c", QByteArray::number(columnNo));
  if (columnPos != 0 || force) item->SetProp("cp", FloatToUtf8(columnPos));
}

void TkboPreviewPages::RestoreColumnState(int& columnNo, double& columnPos) {
  const TkboXMLItem* item = PageItem(CurPage());
  kbo::ReadIntProp(item, "c", columnNo);
  // The caller's position serves as the default, because SaveColumnState may have left out a zero;
  // callers should pass in their starting values.
  columnPos = kbo::FloatProp(item, "cp", columnPos);
}
