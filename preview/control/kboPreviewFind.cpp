#include "preview/control/kboPreviewFind.h"

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>

#include "model/bases/kboCustomPreview.h"
#include "model/report/kboReport.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"
#include "preview/control/kboPreviewSearch.h"
#include "preview/control/kboPreviewWorkspace.h"
#include "preview/dialogs/kboSearchDialog.h"

void TkboPreviewFind::Find() {
  if (FSearching) return;
  TkboSearchDialog dialog;
  // The search runs while the dialog stays open, so that its Cancel can
  // stop a long one; what it has to say comes once the dialog is gone.
  bool searched = false;
  QString outcome;
  const auto search = [&] {
    searched = true;
    outcome = Search(dialog.TextE->text(), dialog.TopCB->isChecked() ? 0 : FWorkspace->PageNo - 1,
                     dialog.CaseCB->isChecked());
  };
  dialog.OnSearch = search;
  dialog.OnStop = [this] { Stop(); };
  if (Dialogs().ShowModal(dialog) == mrOk && !searched) search();
  FindNextAllowed = true;
  Tell(outcome);
}

// Before any text was sought (a first dialog cancelled) there is nothing
// to repeat, and nothing to tell.
void TkboPreviewFind::FindNext() {
  if (FindNextAllowed && !FSearching && !kboSearch.Text.isEmpty()) Tell(Run());
}

bool TkboPreviewFind::FindText(const QString& text, bool fromTop, bool caseSensitive) {
  if (FSearching) return false;
  const QString outcome = Search(text, fromTop ? 0 : FWorkspace->PageNo - 1, caseSensitive);
  FindNextAllowed = true;
  Tell(outcome);
  return kboSearch.Found;
}

void TkboPreviewFind::Tell(const QString& outcome) {
  if (!outcome.isEmpty()) kboInfoMsg(outcome);
}

bool TkboPreviewFind::Found() const { return kboSearch.Found; }

void TkboPreviewFind::ClearFind() {
  // A search under way would go on over pages no longer shown.
  Stop();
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

void TkboPreviewFind::Stop() {
  if (FSearching) FStopped = true;
}

QString TkboPreviewFind::Search(const QString& text, int fromPage, bool caseSensitive) {
  kboSearch.Text = text;
  kboSearch.CaseSensitive = caseSensitive;
  // Page 0 is no page (an empty preview): the search starts at the first.
  FWorkspace->FoundPage = std::max(fromPage, 0);
  kboSearch.LastFound = -1;
  FHadHit = false;
  return Run();
}

// Between pages the window goes on: it paints, scrolls and takes Escape or
// the dialog's Cancel, and the status bar tells how far the search got. It
// does so at the first turn of a page, then every few milliseconds: often
// enough to answer at once, seldom enough to cost the search little.
bool TkboPreviewFind::Step(int page, int count) {
  const bool first = !FProgressShown;
  if (!first && !FEventsClock.hasExpired(EventsInterval)) return !FStopped;
  FEventsClock.restart();
  auto* status = dynamic_cast<TkboMessageTextForm*>(FWorkspace->window());
  if (first || FProgressClock.hasExpired(ProgressInterval)) {
    FProgressShown = true;
    FProgressClock.restart();
    if (status)
      status->SetMessageText(
          Format(kboResources().Get(QStringLiteral("clSearchingPage")), {Variant(page + 1), Variant(count)}),
          false);
  }
  // A window closed meanwhile may take the control with it.
  const QPointer<TkboPreviewWorkspace> workspace(FWorkspace);
  QCoreApplication::processEvents();
  return workspace && !FStopped;
}

QString TkboPreviewFind::Run() {
  FSearching = true;
  FStopped = false;
  FProgressShown = false;
  const QPointer<TkboPreviewWorkspace> workspace(FWorkspace);
  const kbo::ScopeGuard done([&] {
    if (!workspace) return;
    workspace->OnSearchStep = nullptr;
    FSearching = false;
    if (FProgressShown)
      if (auto* status = dynamic_cast<TkboMessageTextForm*>(workspace->window()))
        status->SetMessageText(QString(), false);
  });
  FWorkspace->OnSearchStep = [this](int page, int count) { return Step(page, count); };
  if (!FWorkspace->FindText() || !workspace) return {};
  if (kboSearch.Found) {
    FHadHit = true;
    return {};
  }
  // Past the last hit the search says so, rather than that there is nothing.
  if (FHadHit) return Format(kboResources().Get(QStringLiteral("clSearchEnd")), {Variant(kboSearch.Text)});
  return kboResources().Get(QStringLiteral("clStrNotFound"));
}

// --- The workspace's part: drawing the pages and scanning them ---

bool TkboPreviewWorkspace::FindText() {
  kboSearch.Found = false;
  int count = FPreviewPages ? FPageList.Count() : 0;
  // An empty text is never found: no page needs drawing to tell.
  if (kboSearch.Text.isEmpty() && FoundPage < count) {
    kboSearch.LastFound = -1;
    FoundPage = count;
  }
  for (bool first = true; FoundPage < count; first = false) {
    if (!first && OnSearchStep) {
      if (!OnSearchStep(FoundPage, count)) return false;
      // The pages may have changed meanwhile.
      count = FPreviewPages ? FPageList.Count() : 0;
      if (FoundPage >= count) break;
    }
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
      return true;
    }
    kboSearch.LastFound = -1;
    ++FoundPage;
  }
  return true;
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
