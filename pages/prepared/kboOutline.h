// The bookmark tree of prepared pages. It has no objects of its own: the
// entries are "item" elements (text, page, top) under the "outline" element
// of the store's XML document, so they are saved and loaded with the pages.
#pragma once

#include "model/bases/kboCustomPreviewPages.h"
#include "platform/kernel/kboException.h"

class TkboXMLDocument;

KBO_EXCEPTION(EkboOutlineError, Exception);

class TkboOutline : public TkboCustomOutline {
  KBO_CLASS(TkboOutline, TkboCustomOutline)
 public:
  using TkboCustomOutline::TkboCustomOutline;

  int Count() override;
  // Appends an entry on the store's current page and descends into it.
  void AddItem(const QString& text, int top) override;
  void LevelDown(int index) override;
  // Makes the "outline" element the current level, creating it when missing.
  void LevelRoot() override;
  // Never above the root.
  void LevelUp() override;
  // A "page" or "top" that is absent or not a number leaves its variable as it was.
  void GetItem(int index, QString& text, int& page, int& top) override;
  // Moves the entry after From, with its sub-entries, to the current page
  // (where a moved block was pasted) with its top at NewTop; the entries
  // after it stay.
  void ShiftItems(TkboXMLItem* from, int newTop) override;
  TkboXMLItem* LastItem() override;

  // The document that holds the tree; forgets the current level.
  void SetDocument(TkboXMLDocument* document);
  // Forgets the current level; the store calls it whenever the elements
  // under the root may have been freed (clear, load, dropped passes).
  void ResetLevel() { FCurItem = nullptr; }
  TkboXMLItem* CurItem() const { return FCurItem; }

 private:
  // The current level; raises when there is none.
  TkboXMLItem* Level() const;

  TkboXMLDocument* FDocument = nullptr;
  TkboXMLItem* FCurItem = nullptr;
};
