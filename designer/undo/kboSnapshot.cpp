/*
 * Saves a component tree with picture indices in place of the picture data and fills the pictures
 * in again later. kboTakeSnapshot holds a TkboPictureIndexScope while it writes, and
 * kboRestorePictures walks the same kind of view list to ask the cache for each picture.
 */
#include "designer/undo/kboSnapshot.h"

#include "model/objects/kboPictureView.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/io/kboStreams.h"

QList<TkboPictureView*> kboPictureViewsOf(TkboComponent* component) {
  QList<TkboPictureView*> views;
  // Tested apart from the descendants, so that a lone picture view is found too.
  if (auto* view = kbo::As<TkboPictureView>(component)) views << view;
  for (TkboComponent* c : component->AllObjects())
    if (auto* view = kbo::As<TkboPictureView>(c)) views << view;
  return views;
}

TkboPictureIndexScope::TkboPictureIndexScope(QList<TkboPictureView*> views) : FViews(std::move(views)) {
  for (TkboPictureView* view : FViews) {
    view->SetPictureStored(false);
    view->SetImageIndexStored(true);
  }
}

TkboPictureIndexScope::~TkboPictureIndexScope() {
  for (TkboPictureView* view : FViews) {
    // Sets fixed values and does not recall earlier ones, so scopes over the same views must not
    // be nested: the inner one's end would cancel the outer.
    view->SetPictureStored(true);
    view->SetImageIndexStored(false);
  }
}

QByteArray kboTakeSnapshot(TkboComponent* component) {
  // Needs its name: an unnamed temporary would end on this line, before the stream is written.
  const TkboPictureIndexScope byIndex(kboPictureViewsOf(component));
  TMemoryStream stream;
  component->SaveToStream(stream, true, false);
  return stream.Data();
}

void kboRestorePictures(TkboComponent* component, TkboPictureCache* cache) {
  if (!cache) return;
  for (TkboPictureView* view : kboPictureViewsOf(component)) cache->GetPicture(view);
}
