/*
 * Keeps plain pointers in a vector and checks each index before touching it, so a bad index raises
 * EListError and leaves the list unchanged. Deleting or removing an entry drops the pointer and
 * leaves the object alive.
 */
#include "platform/kernel/kboList.h"

#include <algorithm>

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TList, c) {}

void TList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit)
    throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
}

TObject* TList::Items(int index) const {
  CheckIndex(index, Count());
  return FItems[size_t(index)];
}

void TList::SetItems(int index, TObject* item) {
  CheckIndex(index, Count());
  FItems[size_t(index)] = item;
}

int TList::Add(TObject* item) {
  FItems.push_back(item);
  return Count() - 1;
}

void TList::Insert(int index, TObject* item) {
  // Count itself is a valid place here: with 3 entries, index 3 appends and 4 raises.
  CheckIndex(index, Count() + 1);
  FItems.insert(FItems.begin() + index, item);
}

void TList::Delete(int index) {
  CheckIndex(index, Count());
  FItems.erase(FItems.begin() + index);
}

int TList::IndexOf(const TObject* item) const {
  const auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

int TList::Remove(const TObject* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}
