/*
 * Splits views over pages by asking each view to draw what fits and carrying the rest over. Run
 * keeps unfinished views in a waiting list; a view's split height holds what is still to be
 * printed, while its height is set to the room on the current page. Put records a part before it
 * calls OnPart, and OnNewPage runs between pages.
 */
#include "tests/model/split_driver.h"

#include <algorithm>
#include <cmath>

TSplitDriver::TSplitDriver(std::vector<double> freeSpace, int maxPages)
    : FFreeSpace([spaces = std::move(freeSpace)](int page) {
        // With spaces {100, 50}, page 0 gets 100 and later pages get 50; an empty list makes at()
        // throw.
        return spaces.at(std::min(size_t(page), spaces.size() - 1));
      }),
      FMaxPages(maxPages) {}

void TSplitDriver::Put(std::vector<TSplitPart>& out, const TSplitPart& part) const {
  out.push_back(part);
  if (OnPart) OnPart(part);
}

std::vector<TSplitPart> TSplitDriver::Run(const std::vector<TkboStretcheable*>& views) const {
  std::vector<TSplitPart> out;
  for (TkboStretcheable* view : views) {
    view->InitPart();
    view->SetSplitHeight(view->Height());
  }
  std::vector<TkboStretcheable*> waiting = views;
  for (int page = 0; !waiting.empty(); ++page) {
    if (page >= FMaxPages)
      throw Exception(QStringLiteral("the views need more than %1 pages").arg(FMaxPages));
    const double freeSpace = FFreeSpace(page);
    for (TkboStretcheable* view : waiting) view->SetSavedTop(view->Top());
    bool anyPart = false;
    for (auto it = waiting.begin(); it != waiting.end();) {
      TkboStretcheable* view = *it;
      if (view->Top() >= freeSpace) {
        ++it;
        continue;
      }
      view->SetHeight(freeSpace - view->Top());
      const double unused = view->DrawPart();
      if (!view->NeedsAnotherPart(freeSpace)) {
        view->SetHeight(view->SplitHeight());
        Put(out, {view, page, view->Top(), view->Height(), true});
        anyPart = true;
        it = waiting.erase(it);
        continue;
      }
      if (std::fabs(unused - view->Height()) < 0.0001) {
        // Nothing fitted: the view starts on the next page.
        view->SetTop(freeSpace);
        view->SetHeight(view->SplitHeight());
      } else {
        Put(out, {view, page, view->Top(), view->Height(), false});
        anyPart = true;
        // Unused space carried no content, so it is added back: 200 left, 80 offered and 5 unused
        // leave 125.
        view->SetSplitHeight(view->SplitHeight() - view->Height() + unused);
      }
      ++it;
    }
    if (!waiting.empty() && OnNewPage) OnNewPage(page);
    // A new page: what waits moves up by the space the band had; when nothing
    // at all went onto the finished page, the views start as they stood.
    for (TkboStretcheable* view : waiting) {
      view->SetTop(view->Top() - freeSpace);
      if (!anyPart) view->SetTop(view->SavedTop());
      // A view at 20 on a page of 100 would move to -80, so its rest starts at the top.
      if (view->Top() < 0) view->SetTop(0);
      view->SetHeight(view->SplitHeight());
    }
  }
  return out;
}
