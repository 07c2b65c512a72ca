// The bands an engine prints again at the top of each new page and page
// column, in the order they were registered.
#pragma once

#include <cstddef>
#include <vector>

class TkboBand;

struct TkboHeaderListItem {
  // Null for a band that does not exist, and for a title already printed.
  TkboBand* Band;
  // The horizontal offset of the output when the band was registered.
  double Left;
  // Registered while a keep-together block was open.
  bool IsInKeepList;
};

class TkboHeaderList {
 public:
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }
  TkboHeaderListItem& Items(int index) { return FItems.at(size_t(index)); }
  void Add(TkboBand* band, double left, bool isInKeepList) { FItems.push_back({band, left, isInKeepList}); }
  // Drops the first item of that band; nothing when there is none.
  void Remove(TkboBand* band);

 private:
  std::vector<TkboHeaderListItem> FItems;
};
