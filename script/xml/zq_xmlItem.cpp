// The node of the script XML tree: children, lookup and attributes.
#include <algorithm>
#include <utility>

#include "platform/kernel/kboClassBuilder.h"
#include "script/core/zq_ascii.h"
#include "script/xml/zq_xml.h"

KBO_CLASS_INFO(TzqXMLItem, c) {}

TzqXMLItem::~TzqXMLItem() { TzqXMLItem::BeforeDestruction(); }

void TzqXMLItem::BeforeDestruction() {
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
  // Only an item with children can be above this one: the walk up a deep
  // tree is spared for new and leaf items.
  if (item == this || (item->Count() > 0 && IsWithin(item)))
    throw EListError(QStringLiteral("An XML item cannot contain itself"));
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
  // The first NAME=" (ASCII letters without case) at the start of the text
  // or after a blank. Nothing is copied: the builder asks every element of
  // a program for its attributes.
  const qsizetype n = name.size();
  const qsizetype last = FText.size() - n - 2;
  for (qsizetype at = 0; at <= last; ++at) {
    if (at > 0 && FText[at - 1] != ' ') continue;
    if (FText[at + n] == '=' && FText[at + n + 1] == '"' &&
        zqAsciiSameText(QByteArrayView(FText).sliced(at, n), name))
      return at;
  }
  return -1;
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
  // The descendants are freed from a list of their own, never by recursion:
  // a tree a script builds may be far deeper than the stack. Each leaves its
  // parent's list before it goes, so that none searches a list as it goes.
  std::vector<TzqXMLItem*> pending;
  pending.swap(FItems);
  while (!pending.empty()) {
    TzqXMLItem* item = pending.back();
    pending.pop_back();
    item->FParent = nullptr;
    pending.insert(pending.end(), item->FItems.begin(), item->FItems.end());
    item->FItems.clear();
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
  // Level by level through a list of the items still to copy, as deep trees
  // would exhaust the stack by recursion.
  std::vector<std::pair<const TzqXMLItem*, TzqXMLItem*>> pending{{source, this}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    to->FName = from->FName;
    to->FText = from->FText;
    to->FData = from->FData;
    for (const TzqXMLItem* child : from->FItems) pending.emplace_back(child, to->Add());
  }
}
