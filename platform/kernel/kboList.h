// A list of object references that owns none of them.
#pragma once

#include <vector>

#include "platform/kernel/kboClasses.h"

class TList : public TObject {
  KBO_CLASS(TList, TObject)
 public:
  TList() = default;

  int Count() const { return int(FItems.size()); }
  // Raise EListError outside 0..Count-1.
  TObject* Items(int index) const;
  void SetItems(int index, TObject* item);
  // Answers the index of the new entry.
  int Add(TObject* item);
  // Inserts before Index (0..Count).
  void Insert(int index, TObject* item);
  void Delete(int index);
  void Clear() { FItems.clear(); }
  // The first index of Item, -1 when absent.
  int IndexOf(const TObject* item) const;
  // Removes the first entry of Item and answers its former index, -1 when absent.
  int Remove(const TObject* item);

 private:
  void CheckIndex(int index, int limit) const;

  std::vector<TObject*> FItems;
};
