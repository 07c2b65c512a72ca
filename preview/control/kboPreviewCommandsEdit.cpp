// The preview control's commands that change pages: the page settings of the
// current page or of all pages, and editing a page or the template in the
// designer, which the program may withhold from every window.
#include "model/objects/kboPictureView.h"
#include "model/objects/kboView.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "preview/control/kboPreview.h"
#include "preview/dialogs/kboPreviewPageSettings.h"

namespace {

TkboPreviewButtons& kboWithheldPreviewButtons() {
  static TkboPreviewButtons withheld;
  return withheld;
}

bool SamePageSettings(const TkboReportPage* a, const TkboReportPage* b) {
  return a->Orientation() == b->Orientation() && a->PaperWidth() == b->PaperWidth() &&
         a->PaperHeight() == b->PaperHeight() && a->PaperSize() == b->PaperSize() &&
         a->LeftMargin == b->LeftMargin && a->RightMargin == b->RightMargin && a->TopMargin == b->TopMargin &&
         a->BottomMargin == b->BottomMargin;
}

// The paper and margins of From onto To, the paper through its writers in
// the order that keeps a custom size.
void CopyPageSettings(const TkboReportPage* from, TkboReportPage* to) {
  to->SetOrientation(from->Orientation());
  to->SetPaperWidth(from->PaperWidth());
  to->SetPaperHeight(from->PaperHeight());
  to->SetPaperSize(from->PaperSize());
  to->LeftMargin = from->LeftMargin;
  to->RightMargin = from->RightMargin;
  to->TopMargin = from->TopMargin;
  to->BottomMargin = from->BottomMargin;
}

// A copy of Source with its objects, owned by Report; with OwnFont it keeps
// its font rather than taking the report's.
TkboReportPage* CopyPage(TkboReportPage* source, TkboReport* report, bool ownFont) {
  kbo::Owned<TkboReportPage> copy(kbo::As<TkboDMPPage>(source)
                                      ? static_cast<TkboReportPage*>(kbo::Create<TkboDMPPage>(nullptr))
                                      : kbo::Create<TkboReportPage>(nullptr));
  copy->AssignWithChildren(source);
  // The page is named as in the template (the assignment copies no name),
  // or as the designer names a new page when the file kept none.
  copy->SetName(source->Name());
  if (ownFont) copy->SetParentFont(false);
  copy->SetParent(report);
  if (copy->Name().isEmpty()) copy->CreateUniqueName();
  return copy.release();
}

// The copy's picture views that show a picture of the template's own (not
// a data field's or a file's, which change from page to page) take it from
// the pages that show it: the store's source pages keep none.
void TakePictures(TkboPreviewPages& store, TkboReportPage& source, TkboReportPage& copy) {
  for (TkboComponent* obj : source.AllObjects()) {
    const auto* picture = kbo::As<TkboPictureView>(obj);
    if (!picture || !picture->DataField().isEmpty() || !picture->FileLink().isEmpty()) continue;
    if (auto* into = kbo::As<TkboPictureView>(copy.FindObject(picture->Name()));
        into && into->Picture()->Empty())
      store.LoadSourcePicture(picture, into);
  }
}

}  // namespace

void TkboPreview::PageSetupDlg() {
  TkboCustomPreviewPages* pages = PreviewPages();
  if (FRunning || !pages) return;
  // The dialog edits this page; the handle keeps it until it is stored.
  const TkboPageHandle page = pages->GetPage(FPageNo - 1);
  if (!page) return;
  TkboPageSettingsForm form;
  form.Page = page;
  form.Report = Report();
  if (Dialogs().ShowModal(form) != mrOk) return;
  const bool edited = form.FieldsChanged();
  if (!form.GetApplyToAll()) {
    if (!edited) return;
    Lock();
    const kbo::ScopeGuard unlock([this] { Unlock(); });
    pages->ModifyPage(FPageNo - 1, page.get());
    FModified = true;
    return;
  }
  // The report is prepared again only when its pages take other settings;
  // pages changed one by one since take them all the same.
  TkboReport* report = Report();
  if (report && HasReportPages(report) && ApplyPageSettingsToReport(page.get())) {
    // The prepared pages are replaced, not added to.
    report->PrepareReport(true);
    FModified = true;
    return;
  }
  // Preparing a report of prepared pages only would empty it: their pages
  // take the settings themselves.
  if (ApplyPageSettingsToPreparedPages(page.get(), edited)) FModified = true;
}

bool TkboPreview::ApplyPageSettingsToReport(TkboReportPage* page) {
  TkboReport* report = Report();
  if (!report) return false;
  bool changed = false;
  for (int i = 0; i < report->PagesCount(); ++i) {
    auto* reportPage = kbo::As<TkboReportPage>(report->Pages(i));
    if (!reportPage || SamePageSettings(page, reportPage)) continue;
    CopyPageSettings(page, reportPage);
    changed = true;
  }
  return changed;
}

bool TkboPreview::ApplyPageSettingsToPreparedPages(TkboReportPage* page, bool edited) {
  TkboCustomPreviewPages* pages = PreviewPages();
  Lock();
  const kbo::ScopeGuard unlock([this] { Unlock(); });
  bool changed = false;
  // Pages built from a source page follow it; the others are stored whole
  // and are written again one by one. The page the dialog edited is
  // written again when it was edited, whatever it is compared with.
  auto* store = kbo::As<TkboPreviewPages>(pages);
  if (store) {
    bool sourcesChanged = false;
    for (const kbo::Owned<TkboReportPage>& source : store->SourcePages()) {
      if (SamePageSettings(page, source.get())) continue;
      CopyPageSettings(page, source.get());
      sourcesChanged = true;
    }
    if (sourcesChanged || edited) store->ClearCache();
    changed = sourcesChanged;
  }
  const int count = pages->Count();
  for (int i = 0; i < count; ++i) {
    if (store && !store->IsWholePage(i)) continue;
    // Held until ModifyPage has stored it, which empties the cache.
    const TkboPageHandle whole = pages->GetPage(i);
    if (!whole) continue;
    if (whole.get() == page ? !edited : SamePageSettings(page, whole.get())) continue;
    CopyPageSettings(page, whole.get());
    whole->AlignChildren();
    pages->ModifyPage(i, whole.get());
    changed = true;
  }
  return changed || edited;
}

// ---- The designer.

TkboPreviewButtons TkboPreview::WithheldButtons() { return kboWithheldPreviewButtons(); }

void TkboPreview::SetWithheldButtons(TkboPreviewButtons buttons) { kboWithheldPreviewButtons() = buttons; }

TkboPreviewButtons TkboPreview::ShownButtons(const TkboReport* report) {
  return report ? report->PreviewOptions()->Buttons - kboWithheldPreviewButtons() : TkboPreviewButtons{};
}

bool TkboPreview::CommandEnabled(TkboPreviewButton button) const {
  if (FRunning) return false;
  switch (button) {
    case pbLoad:
      return true;
    case pbEdit:
      return Report() && Report()->PreviewOptions()->AllowEdit;
    default:
      return PageCount() > 0;
  }
}

void TkboPreview::Edit() {
  if (!ShownButtons(Report()).Contains(pbEdit)) return;
  TkboCustomPreviewPages* pages = PreviewPages();
  if (!pages) return;
  const TkboPageHandle page = pages->GetPage(FPageNo - 1);
  if (!page) return;
  const int index = FPageNo - 1;
  // Nothing of the copy, the designer or the replacement reaches the user.
  try {
    // The report owns and frees whatever page it holds at the end: the
    // designer's undo replaces the page object it was given.
    const kbo::Owned<TkboReport> report(kbo::Create<TkboReport>(nullptr));
    PreparePageCopy(CopyPage(page.get(), report.get(), false));
    if (!report->DesignPreviewPage()) return;
    auto* edited = report->PagesCount() > 0 ? kbo::As<TkboReportPage>(report->Pages(0)) : nullptr;
    if (!edited) return;
    Lock();
    const kbo::ScopeGuard unlock([this] { Unlock(); });
    pages->ModifyPage(index, edited);
    FModified = true;
  } catch (...) {
  }
}

void TkboPreview::PreparePageCopy(TkboReportPage* page) {
  const QList<TkboComponent*> objects = page->AllObjects();
  QList<TkboComponent*> bands;
  for (TkboComponent* obj : objects) {
    auto* view = kbo::As<TkboView>(obj);
    if (view) {
      view->SetDataField(QString());
      view->SetDataSet(nullptr);
      view->SetRestrictions({});
    }
    if (obj->Parent() != page) {
      const double left = obj->AbsLeft();
      const double top = obj->AbsTop();
      obj->SetLeft(left);
      obj->SetTop(top);
      obj->SetParentFont(false);
      obj->SetParent(page);
      if (view && (view->Align() == baBottom || view->Align() == baClient)) view->SetAlign(baNone);
    }
    if (kbo::As<TkboBand>(obj)) bands << obj;
  }
  for (TkboComponent* band : bands) TObject::Free(band);
}

void TkboPreview::EditTemplate() {
  if (!ShownButtons(Report()).Contains(pbEdit)) return;
  auto* store = kbo::As<TkboPreviewPages>(PreviewPages());
  if (!store) return;
  const kbo::Owned<TkboReport> report(kbo::Create<TkboReport>(nullptr));
  // The designer frees the pages of its report on New, Open and every undo:
  // it designs copies, and the store's source pages are never touched.
  for (const kbo::Owned<TkboReportPage>& source : store->SourcePages())
    TakePictures(*store, *source, *CopyPage(source.get(), report.get(), true));
  report->DesignReport(true, false);
}
