#include "preview/control/kboPreviewFind.h"

#include <algorithm>

#include "model/bases/kboCustomPreview.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "preview/control/kboPreviewSearch.h"
#include "preview/control/kboPreviewWorkspace.h"
#include "preview/dialogs/kboSearchDialog.h"

void TkboPreviewFind::Find() {
  TkboSearchDialog dialog;
  if (Dialogs().ShowModal(dialog) == mrOk)
    Search(dialog.TextE->text(), dialog.TopCB->isChecked() ? 0 : FWorkspace->PageNo - 1,
           dialog.CaseCB->isChecked());
  FindNextAllowed = true;
}

void TkboPreviewFind::FindNext() {
  if (FindNextAllowed) FWorkspace->FindText();
}

bool TkboPreviewFind::FindText(const QString& text, bool fromTop, bool caseSensitive) {
  Search(text, fromTop ? 0 : FWorkspace->PageNo - 1, caseSensitive);
  FindNextAllowed = true;
  return kboSearch.Found;
}

bool TkboPreviewFind::Found() const { return kboSearch.Found; }

void TkboPreviewFind::ClearFind() {
  kboSearch.LastFound = -1;
  kboSearch.Found = false;
  FWorkspace->FoundPage = 0;
  // The kept picture may show a page of pages no longer shown.
  FWorkspace->ForgetSearchPage();
  FWorkspace->update();
}

void TkboPreviewFind::Restart() {
  ClearFind();
  FindNextAllowed = false;
}

void TkboPreviewFind::LayoutChanged() {
  FindNextAllowed = false;
  FWorkspace->ForgetSearchPage();
}

void TkboPreviewFind::Search(const QString& text, int fromPage, bool caseSensitive) {
  kboSearch.Text = text;
  kboSearch.CaseSensitive = caseSensitive;
  // Page 0 is no page (an empty preview): the search starts at the first.
  FWorkspace->FoundPage = std::max(fromPage, 0);
  kboSearch.LastFound = -1;
  FWorkspace->FindText();
}

// --- The workspace's part: drawing the pages and scanning them ---

void TkboPreviewWorkspace::FindText() {
  kboSearch.Found = false;
  const int count = FPreviewPages ? FPageList.Count() : 0;
  // An empty text is never found: no page needs drawing to tell.
  if (kboSearch.Text.isEmpty() && FoundPage < count) {
    kboSearch.LastFound = -1;
    FoundPage = count;
  }
  while (FoundPage < count) {
    if (!FSearchPicture || FSearchPage != FoundPage) {
      // One page's picture at a time, whatever the length of the report.
      FSearchPicture.reset();
      FSearchPicture = kbo::MakeOwned<TMetafile>();
      // The canvas completes the recording when it goes.
      TMetafileCanvas canvas(FSearchPicture.get());
      canvas.SetTextOnly(true);
      DrawPageContent(FoundPage, &canvas, 1, 0, 0);
    }
    FSearchPage = FoundPage;
    kboSearch.RecordIndex = 0;
    if (kboSearchInMetafile(FSearchPicture.get())) {
      ScrollToFound();
      update();
      return;
    }
    kboSearch.LastFound = -1;
    ++FoundPage;
  }
  kboInfoMsg(kboResources().Get(QStringLiteral("clStrNotFound")));
}

// A hit outside the view is brought to its middle, and its page becomes the
// preview's page (the page box and the status follow), whatever page the
// top of the view shows.
void TkboPreviewWorkspace::ScrollToFound() {
  const TRect page = FPageList.GetPageBounds(FoundPage, ClientWidth(), Zoom);
  const TRect hit = ScaledFoundRect();
  const int64_t top = int64_t(page.Top) + hit.Top, bottom = int64_t(page.Top) + hit.Bottom;
  const int64_t left = int64_t(page.Left) + hit.Left, right = int64_t(page.Left) + hit.Right;
  if (top < FPaintedTop || bottom > int64_t(FPaintedTop) + ClientHeight())
    SetVertPosition(kboClampToInt((top + bottom - ClientHeight()) / 2));
  if (left < FPaintedLeft || right > int64_t(FPaintedLeft) + ClientWidth())
    SetHorzPosition(kboClampToInt((left + right - ClientWidth()) / 2));
  if (!Preview || IsThumbnail) return;
  // The preview must not scroll back to the page's top.
  FUpdatingPage = true;
  const kbo::ScopeGuard done([this] { FUpdatingPage = false; });
  Preview->SetPageNo(FoundPage + 1);
}
