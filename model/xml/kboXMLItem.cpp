// XML items: the tree, and attributes picked out of the escaped attribute text.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "model/xml/kboXML.h"
#include "model/xml/kboXMLAttributes.h"
#include "model/xml/kboXMLEdits.h"
#include "model/xml/kboXMLInternal.h"
#include "platform/kernel/kboNameMap.h"

namespace {

std::atomic<uint64_t> kboXMLChildEditCount{0};

void kboNoteXMLChildEdit() { kboXMLChildEditCount.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

uint64_t kboXMLChildEdits() { return kboXMLChildEditCount.load(std::memory_order_relaxed); }

bool kboSameNameNoCase(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  // Names are mostly written alike: a byte that is equal needs no case.
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && kbo::AsciiUpperOf(a[i]) != kbo::AsciiUpperOf(b[i])) return false;
  return true;
}

bool kboHasUnloadMarker(QByteArrayView text) {
  // Found from its value, a zero between quotes: zeros are rarer than the
  // blanks before attributes, and memchr passes over the rest.
  const char* s = text.data();
  const qsizetype size = text.size();
  for (qsizetype from = 4; from + 1 < size;) {
    const void* hit = std::memchr(s + from, '0', size_t(size - 1 - from));
    if (!hit) return false;
    const qsizetype q = static_cast<const char*>(hit) - s;
    if (s[q - 1] == '"' && s[q + 1] == '"' && s[q - 2] == '=' && kbo::AsciiUpperOf(s[q - 3]) == u'D' &&
        kbo::AsciiUpperOf(s[q - 4]) == u'L' && (q == 4 || s[q - 5] == ' '))
      return true;
    from = q + 1;
  }
  return false;
}

bool kboRemoveUnloadMarkers(QByteArray& text) {
  // Every attribute start is looked at, not only the first attribute named
  // ld: an earlier ld="1" must not hide the marker, nor a second marker stay.
  // What stays is copied once, so that many markers cost no more than one.
  QByteArray kept;
  qsizetype copied = 0;  // the bytes before this are decided
  bool found = false;
  qsizetype i = 0;  // an attribute start: the start of what stays, or after a blank
  while (i + 6 <= text.size()) {
    const char* s = text.constData() + i;
    if (kbo::AsciiUpperOf(s[0]) == u'L' && kbo::AsciiUpperOf(s[1]) == u'D' &&
        std::memcmp(s + 2, "=\"0\"", 4) == 0) {
      const qsizetype from = i > copied ? i - 1 : i;  // with the blank before it
      kept.append(text.constData() + copied, from - copied);
      copied = i += 6;
      found = true;
      if (kept.isEmpty()) continue;
    }
    const qsizetype blank = text.indexOf(' ', i);
    if (blank < 0) break;
    i = blank + 1;
  }
  if (found) text = kept + text.mid(copied);
  return found;
}

TkboXMLItem::~TkboXMLItem() {
  Clear();
  if (FParent) FParent->Detach(this);
}

void TkboXMLItem::operator delete(TkboXMLItem* item, std::destroying_delete_t) {
  TkboXMLItemBlock* block = item->FInBlock ? TkboXMLItemBlock::Of(item) : nullptr;
  item->~TkboXMLItem();
  if (block)
    block->Release(item);
  else
    ::operator delete(item);
}

void TkboXMLItem::Clear() {
  if (FItems) {
    kboNoteXMLChildEdit();
    for (TkboXMLItem* child : *FItems) {
      child->FParent = nullptr;  // spares each child the search in this list
      delete child;
    }
    FItems.reset();
  }
  FLoaded = !FUnloadable;
}

void TkboXMLItem::Append(TkboXMLItem* item) {
  if (!FItems) FItems = std::make_unique<std::vector<TkboXMLItem*>>();
  FItems->push_back(item);
  item->FParent = this;
}

void TkboXMLItem::AppendAll(TkboXMLItem* const* items, size_t count) {
  if (!FItems) FItems = std::make_unique<std::vector<TkboXMLItem*>>();
  FItems->reserve(FItems->size() + count);
  for (size_t i = 0; i < count; ++i) {
    FItems->push_back(items[i]);
    items[i]->FParent = this;
  }
}

void TkboXMLItem::Detach(TkboXMLItem* item) {
  if (!FItems) return;
  kboNoteXMLChildEdit();
  const auto it = std::find(FItems->begin(), FItems->end(), item);
  if (it != FItems->end()) FItems->erase(it);
  item->FParent = nullptr;
}

TkboXMLItem* TkboXMLItem::Add() {
  auto* item = new TkboXMLItem;
  Append(item);
  return item;
}

TkboXMLItem* TkboXMLItem::Add(const QByteArray& name) {
  TkboXMLItem* item = Add();
  item->FName = name;
  return item;
}

void TkboXMLItem::AddItem(TkboXMLItem* item) {
  if (item->FParent) item->FParent->Detach(item);
  Append(item);
}

void TkboXMLItem::InsertItem(int index, TkboXMLItem* item) {
  AddItem(item);
  kboNoteXMLChildEdit();
  std::rotate(FItems->begin() + index, FItems->end() - 1, FItems->end());
}

int TkboXMLItem::Find(QByteArrayView name) const {
  for (int i = 0; i < Count(); ++i)
    if (kboSameNameNoCase((*FItems)[size_t(i)]->FName, name)) return i;
  return -1;
}

TkboXMLItem* TkboXMLItem::FindItem(const QByteArray& name) {
  const int i = Find(name);
  return i >= 0 ? Items(i) : Add(name);
}

int TkboXMLItem::IndexOf(const TkboXMLItem* item) const {
  if (!FItems) return -1;
  const auto it = std::find(FItems->begin(), FItems->end(), item);
  return it == FItems->end() ? -1 : int(it - FItems->begin());
}

QByteArray TkboXMLItem::Prop(QByteArrayView name) const {
  TkboXMLAttr attr;
  if (!kboFindXMLAttr(FText, name, attr)) return {};
  return kboXMLToStr(attr.Value.toByteArray());
}

bool TkboXMLItem::PropExists(QByteArrayView name) const {
  TkboXMLAttr attr;
  return kboFindXMLAttr(FText, name, attr);
}

void TkboXMLItem::SetProp(QByteArrayView name, const QByteArray& value) {
  TkboXMLAttr old;
  qsizetype at = FText.size();
  if (kboFindXMLAttr(FText, name, old)) {
    at = old.NameStart;
    FText.remove(at, std::min(old.ValueEnd + 1, FText.size()) - at);
  }
  QByteArray attr;
  const QByteArray escaped = kboStrToXML(value);
  attr.reserve(name.size() + escaped.size() + 4);
  if (at > 0 && FText[at - 1] != ' ') attr.append(' ');
  attr.append(name).append("=\"", 2).append(escaped).append('"');
  FText.insert(at, attr);
}

void TkboXMLItem::DeleteProp(QByteArrayView name) {
  TkboXMLAttr attr;
  if (!kboFindXMLAttr(FText, name, attr)) return;
  // Name, '=', both quotes and the one byte after them.
  FText.remove(attr.NameStart, std::min(attr.ValueEnd + 2, FText.size()) - attr.NameStart);
}

TkboXMLItem* TkboXMLItem::GetRoot() {
  TkboXMLItem* item = this;
  while (item->FParent) item = item->FParent;
  return item;
}

void TkboXMLItem::SetOffset(int64_t offset) {
  if (offset < 0 || offset > MaxOffset) throw EStreamError(QStringLiteral("Stream offset out of range"));
  FOffsetLo = uint32_t(offset);
  FOffsetHi = uint8_t(offset >> 32);
}
