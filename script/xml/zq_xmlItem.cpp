// The node of the script XML tree: children, lookup and attributes.
#include <algorithm>

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_ascii.h"
#include "script/xml/zq_xml.h"

KBO_CLASS_INFO(TzqXMLItem, c) {}

TzqXMLItem::~TzqXMLItem() {
  Clear();
  if (FParent) FParent->Detach(this);
}

void TzqXMLItem::Detach(TzqXMLItem* child) {
  // A child is freed or moved mostly from the end (Clear, AddItem of a new
  // parent's last child), so the search runs backwards.
  const auto it = std::find(FItems.rbegin(), FItems.rend(), child);
  if (it != FItems.rend()) FItems.erase(std::next(it).base());
  child->FParent = nullptr;
}

TzqXMLItem* TzqXMLItem::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
  return FItems[size_t(index)];
}

TzqXMLItem* TzqXMLItem::Add() {
  auto* item = kbo::Create<TzqXMLItem>();
  AddItem(item);
  return item;
}

bool TzqXMLItem::IsWithin(const TzqXMLItem* item) const {
  for (const TzqXMLItem* p = this; p; p = p->FParent)
    if (p == item) return true;
  return false;
}

void TzqXMLItem::AddItem(TzqXMLItem* item) {
  // An item among its own descendants would make a cycle that no walk ends.
  if (IsWithin(item)) throw EListError(QStringLiteral("An XML item cannot contain itself"));
  if (item->FParent) item->FParent->Detach(item);
  FItems.push_back(item);
  item->FParent = this;
}

void TzqXMLItem::InsertItem(int index, TzqXMLItem* item) {
  AddItem(item);
  if (index < 0 || index >= Count())
    throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
  FItems.pop_back();
  FItems.insert(FItems.begin() + index, item);
}

int TzqXMLItem::IndexOf(const TzqXMLItem* item) const {
  const auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

int TzqXMLItem::Find(const QByteArray& name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (zqAsciiSameText(FItems[i]->FName, name)) return int(i);
  return -1;
}

TzqXMLItem* TzqXMLItem::FindItem(const QByteArray& name) {
  const int i = Find(name);
  if (i >= 0) return FItems[size_t(i)];
  TzqXMLItem* item = Add();
  item->FName = name;
  return item;
}

TzqXMLItem* TzqXMLItem::Root() {
  TzqXMLItem* item = this;
  while (item->FParent) item = item->FParent;
  return item;
}

qsizetype TzqXMLItem::FindAttribute(const QByteArray& name) const {
  // " NAME=\"" in " TEXT", both folded (ASCII only, so that the offsets hold
  // in the text); the copy's offset of the blank is the text's of the name.
  const QByteArray key = ' ' + zqAsciiUpper(name) + "=\"";
  return (' ' + zqAsciiUpper(FText)).indexOf(key);
}

bool TzqXMLItem::HasProp(const QByteArray& name) const { return FindAttribute(name) >= 0; }

QByteArray TzqXMLItem::Prop(const QByteArray& name) const {
  const qsizetype at = FindAttribute(name);
  if (at < 0) return {};
  const qsizetype start = at + name.size() + 2;
  const qsizetype end = FText.indexOf('"', start);
  return end < 0 ? QByteArray() : zqUnescapeValue(FText.mid(start, end - start));
}

void TzqXMLItem::SetProp(const QByteArray& name, const QByteArray& value) {
  qsizetype at = FindAttribute(name);
  if (at >= 0) {
    const qsizetype end = FText.indexOf('"', at + name.size() + 2);
    FText.remove(at, (end < 0 ? FText.size() : end + 1) - at);
  } else {
    at = FText.size();
  }
  QByteArray attribute = name + "=\"" + zqEscapeValue(value) + '"';
  if (at > 0 && FText[at - 1] != ' ') attribute.prepend(' ');
  FText.insert(at, attribute);
}

void TzqXMLItem::Clear() {
  // The children leave the list here, so that none searches it as it goes.
  std::vector<TzqXMLItem*> items;
  items.swap(FItems);
  for (TzqXMLItem* item : items) {
    item->FParent = nullptr;
    TObject::Free(item);
  }
}

void TzqXMLItem::Assign(const TzqXMLItem* source) {
  if (source && (source->IsWithin(this) || IsWithin(source))) {
    // Clear would free a source below this item, and the copy of one above
    // would copy itself: take a snapshot first.
    TzqXMLItem copy;
    copy.Assign(source);
    Assign(&copy);
    return;
  }
  Clear();
  if (!source) return;
  FName = source->FName;
  FText = source->FText;
  FData = source->FData;
  for (const TzqXMLItem* child : source->FItems) Add()->Assign(child);
}
