// The report engine's side of splitting stretcheable views over pages, as a
// small driver for tests: the views of one band are split page by page until
// each is complete, and every part put out is recorded.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "model/objects/kboStretcheable.h"

struct TSplitPart {
  TkboStretcheable* View;
  int Page;
  double Top, Height;
  bool Last;  // the view is complete with this part
};

class TSplitDriver {
 public:
  // The band's free space on each page; the last value holds for the pages
  // after it. More than MaxPages pages raise.
  explicit TSplitDriver(std::vector<double> freeSpace, int maxPages = 20);
  // The band's free space asked page by page (0 first), as an engine knows
  // it only once the page has started.
  explicit TSplitDriver(std::function<double(int page)> freeSpace, int maxPages = 20)
      : FFreeSpace(std::move(freeSpace)), FMaxPages(maxPages) {}
  // Splits the views (in the band's order); each must have its Top and the
  // Height it needs.
  std::vector<TSplitPart> Run(const std::vector<TkboStretcheable*>& views) const;
  // Called for each part as it is put out, where the engine writes it into
  // the prepared pages.
  std::function<void(const TSplitPart&)> OnPart;
  // Called when views still wait after Page: the engine ends the page and
  // starts the next one, before the waiting views move up.
  std::function<void(int page)> OnNewPage;

 private:
  void Put(std::vector<TSplitPart>& out, const TSplitPart& part) const;
  std::function<double(int page)> FFreeSpace;
  int FMaxPages;
};
