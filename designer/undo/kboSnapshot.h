// Report objects written without their pictures: each picture view of the
// tree carries its picture-cache index instead of its picture data while
// it is written, and gets its picture back from the cache by that index.
// The undo buffer and the clipboard share these.
#pragma once

#include <QByteArray>
#include <QList>

class TkboComponent;
class TkboPictureCache;
class TkboPictureView;

// The picture views of Component and of all its descendants.
QList<TkboPictureView*> kboPictureViewsOf(TkboComponent* component);

// Switches the views to storing their index and not their picture data
// while it lives; both flags are put back however the scope ends.
class TkboPictureIndexScope {
 public:
  explicit TkboPictureIndexScope(QList<TkboPictureView*> views);
  ~TkboPictureIndexScope();
  TkboPictureIndexScope(const TkboPictureIndexScope&) = delete;
  TkboPictureIndexScope& operator=(const TkboPictureIndexScope&) = delete;

 private:
  QList<TkboPictureView*> FViews;
};

// The component with its children, without default values, pictures by
// index.
QByteArray kboTakeSnapshot(TkboComponent* component);
// Every picture view of Component loads its picture from the cache by its
// index (nothing without a cache).
void kboRestorePictures(TkboComponent* component, TkboPictureCache* cache);
