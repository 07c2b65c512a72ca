// Pictures of the source pages. A source page keeps no picture: each page
// that shows a source picture view holds the index of its picture in the
// picture cache, and the picture is found there.
#include <QSet>
#include <vector>

#include "model/objects/kboPictureView.h"
#include "model/xml/kboXML.h"
#include "pages/prepared/kboDictionary.h"
#include "pages/prepared/kboPictureCache.h"
#include "pages/prepared/kboPreparedItems.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboScopeGuard.h"

void TkboPreviewPages::LoadSourcePicture(const TkboPictureView* source, TkboPictureView* view) {
  // The short names under which the pages refer to Source.
  QSet<QByteArray> keys;
  for (const TkboDictionary::TName& name : FDictionary->Names())
    if (FDictionary->SourceNames()[size_t(name.Source)].Object == source) keys.insert(name.Name.toUtf8());
  if (keys.isEmpty()) return;
  for (int i = 0; i < Count(); ++i)
    if (const int imageIndex = SourceImageIndex(i, keys)) {
      const int own = view->ImageIndex();
      view->SetImageIndex(imageIndex);
      // A picture refused here is refused on the pages, where it is told.
      FPictureCache->GetPicture(view);
      view->SetImageIndex(own);
      return;
    }
}

int TkboPreviewPages::SourceImageIndex(int index, const QSet<QByteArray>& keys) {
  const TkboXMLItem* unread = FindPagesItem()->Items(index);
  // A page stored whole holds objects of its own.
  if (IsWholePageItem(unread)) return 0;
  // An item read back for the look goes back to where it was read from.
  const bool loaded = unread->Loaded(), deferred = !loaded && !unread->Unloadable();
  TkboXMLItem* item = PageItem(index);
  const kbo::ScopeGuard release([&] {
    if (deferred)
      FXMLDoc->ReleaseItem(item);
    else if (!loaded)
      UnloadPageItem(item);
  });
  std::vector<const TkboXMLItem*> stack{item};
  while (!stack.empty()) {
    const TkboXMLItem* at = stack.back();
    stack.pop_back();
    int imageIndex = 0;
    if (keys.contains(at->Name()) && kbo::ReadIntProp(at, "ImageIndex", imageIndex) && imageIndex > 0)
      return imageIndex;
    for (int i = at->Count() - 1; i >= 0; --i) stack.push_back(at->Items(i));
  }
  return 0;
}
