// The preview's mouse over a prepared report, as its workspace hands each
// mouse event to the prepared pages: over each view of the first page, a
// move, a press, a release with its click, and a second release with its
// double click. The views' mouse events run the report's script, which may
// free what the pages keep from one event to the next.
#pragma once

#include <QPoint>
#include <vector>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/objects/kboView.h"
#include "model/report/kboPage.h"
#include "platform/graphics/kboUnits.h"

// Returns the number of views the mouse went over.
inline int WalkPreviewMouse(TkboCustomPreviewPages& pages) {
  if (pages.Count() == 0) return 0;
  std::vector<QPoint> points;
  {
    const TkboPageHandle page = pages.GetPage(0);
    if (!page) return 0;
    for (TkboComponent* obj : page->AllObjects())
      if (kbo::As<TkboView>(obj))
        points.emplace_back(int(obj->AbsLeft() + obj->Width() / 2), int(obj->AbsTop() + obj->Height() / 2));
    // At scale 1 and no offset the pages put the page's margins before it.
    const QPoint margins(int(page->LeftMargin * kb01cm), int(page->TopMargin * kb01cm));
    for (QPoint& p : points) p += margins;
  }
  for (const QPoint& p : points)
    for (const TkboMouseIntEvents event :
         {meMouseMove, meMouseDown, meMouseUp, meClick, meMouseUp, meDbClick}) {
      TCursor cursor = crDefault;
      try {
        pages.ObjectOver(0, p.x(), p.y(), Qt::LeftButton, Qt::NoModifier, 1, 0, 0, cursor, event);
      } catch (const Exception&) {
        // The workspace reports a handler's failure and goes on.
      }
    }
  return int(points.size());
}
