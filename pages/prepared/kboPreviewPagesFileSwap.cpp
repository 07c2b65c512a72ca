// The step that puts a loaded file in place: the preview and the engine hold
// the store by pointer, so a load fills a fresh store and then exchanges
// contents with this one. Everything a file fills belongs here.
#include "model/xml/kboXML.h"
#include "pages/prepared/kboDictionary.h"
#include "pages/prepared/kboOutline.h"
#include "pages/prepared/kboPictureCache.h"
#include "pages/prepared/kboPreviewPages.h"

void TkboPreviewPages::SwapContents(TkboPreviewPages& other) noexcept {
  // The fresh store has built nothing from its items yet; what refers to
  // this store's items goes before the items leave.
  ForgetItems();
  std::swap(FDictionary, other.FDictionary);
  std::swap(FSourcePages, other.FSourcePages);
  std::swap(FXMLDoc, other.FXMLDoc);
  std::swap(FPictureCache, other.FPictureCache);
  std::swap(FReportValues, other.FReportValues);
  // Item pointers belong to one document: the outlines follow theirs.
  static_cast<TkboOutline*>(Outline())->SetDocument(FXMLDoc.get());
  static_cast<TkboOutline*>(other.Outline())->SetDocument(other.FXMLDoc.get());
  // The state a cleared store starts from.
  FAllocatedSize = 0;
  FLastY = 0;
  SetCurPage(-1);
}
