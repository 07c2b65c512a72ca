// The abstract preview control: what the report knows of the widget that
// shows its prepared pages. The preview layer supplies the implementation;
// the report is handed a control and keeps a guarded reference to it. The
// control's own references to a report and its prepared pages are weak: they
// are cleared when those objects go, as a report need not detach every
// control it was attached to.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/kernel/kboClasses.h"

class TkboCustomPreviewPages;
class TkboReport;

// The long operations whose progress a report announces.
KBO_ENUM(TkboProgressType, ptRunning, ptExporting, ptPrinting)

class TkboCustomPreview : public QWidget {
 public:
  explicit TkboCustomPreview(QWidget* parent = nullptr);
  ~TkboCustomPreview() override;

  // Attaches a report and its prepared pages; answers whether the control
  // attached them (false when they went to a tab of their own).
  virtual bool Init(TkboReport* report, TkboCustomPreviewPages* previewPages) = 0;
  // Removes the tabs that show these prepared pages.
  virtual void RemoveTabs(TkboCustomPreviewPages* previewPages) = 0;
  // Stops layout and painting (around printing and export), and resumes them.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  // Prepares the shown report again.
  virtual void RefreshReport() = 0;
  virtual void ProgressStart(TkboReport* sender, TkboProgressType progressType, int progress) = 0;
  virtual void ProgressStep(TkboReport* sender, TkboProgressType progressType, int progress) = 0;
  virtual void ProgressStop(TkboReport* sender, TkboProgressType progressType, int progress) = 0;
  // Hides the progress message and its Cancel button.
  virtual void HideProgress() = 0;
  // Makes page N (from 1) the current page; the page area reports the page
  // that a scroll or a click brought into view.
  virtual void SetPageNo(int pageNo) = 0;
  // Scrolls to page PageN (from 1, clamped to the pages there are), Top
  // pixels below its top margin; 0 means the page's top edge.
  virtual void SetPosition(int pageN, int top) = 0;

  // The tabs of drill-down reports and pages. HasTabs: the tab bar shows
  // (more than one tab); HasTab: a tab of that name (case-sensitive) exists.
  virtual bool HasTabs() = 0;
  virtual bool HasTab(const QString& name) = 0;
  virtual void SwitchToTab(const QString& name) = 0;
  // Opens Report with its current prepared pages in a new tab named Name,
  // captioned TabCaption (Name when empty), and shows it. With OwnsPages the
  // tab frees what a drill-down made for it when it closes: the report it
  // loaded (OwnedReport) or the store it prepared a detail page into
  // (OwnedPages); DetailPage names the page that refreshes the tab.
  virtual void AddPreviewTab(TkboReport* report, const QString& name, const QString& tabCaption,
                             bool ownsPages, const QString& detailPage, kbo::Owned<TkboReport> ownedReport,
                             kbo::Owned<TkboCustomPreviewPages> ownedPages) = 0;

  // Repaints the pages, after a mouse handler changed what they show.
  virtual void RepaintPages() { update(); }
  // Shows Hint in the platform's hint window at ScreenPos (global
  // coordinates); an empty hint hides it.
  virtual void ShowHint(const QPoint& screenPos, const QString& hint) = 0;
  // Whether the hit test shows the hints of report objects.
  bool UseReportHints() const { return FUseReportHints; }
  void SetUseReportHints(bool value) { FUseReportHints = value; }

  TkboReport* Report() const { return FReport; }
  void SetReport(TkboReport* value) { FReport = value; }
  TkboCustomPreviewPages* PreviewPages() const { return FPreviewPages; }
  void SetPreviewPages(TkboCustomPreviewPages* value) { FPreviewPages = value; }
  // The window that holds the control; the report shows and closes it.
  QWidget* PreviewForm() const { return FPreviewForm; }
  void SetPreviewForm(QWidget* value) { FPreviewForm = value; }

  // Clear the references of every control to a report or a store that goes.
  static void ForgetReport(const TkboReport* report);
  static void ForgetPreviewPages(const TkboCustomPreviewPages* previewPages);

 protected:
  // A report or a store goes: a control drops what it kept of it beyond the
  // two references above (its tabs, its page areas).
  virtual void ReportFreed(const TkboReport* report) {}
  virtual void PreviewPagesFreed(const TkboCustomPreviewPages* previewPages) {}

 private:
  TkboReport* FReport = nullptr;
  TkboCustomPreviewPages* FPreviewPages = nullptr;
  QPointer<QWidget> FPreviewForm;
  bool FUseReportHints = true;
};
