// The abstract store of prepared pages and its outline: what the report, the
// engine, the preview and the export reach of the pages that a run produces
// or a prepared-report file holds. The pages layer supplies the
// implementations and installs the factory at start-up.
#pragma once

#include <QtCore/qnamespace.h>
#include <QPoint>
#include <QString>
#include <memory>

#include "model/bases/kboPageDamage.h"
#include "platform/kernel/kboClasses.h"
#include "platform/ui/kboCursors.h"

class TCanvas;
class TStream;
class TkboBand;
class TkboComponent;
class TkboCustomEngine;
class TkboCustomExportFilter;
class TkboCustomPreviewPages;
class TkboPictureView;
class TkboReport;
class TkboReportPage;
class TkboXMLItem;

// A built page: the page lives while a handle to it is held, also after the
// store has dropped it from its cache or cleared the cache.
using TkboPageHandle = std::shared_ptr<TkboReportPage>;

// What adding a page does when the next page already exists.
KBO_ENUM(TkboAddPageAction, apWriteOver, apAdd)
// The mouse event that the preview hands to the hit test.
KBO_ENUM(TkboMouseIntEvents, meClick, meDbClick, meMouseMove, meMouseUp, meMouseDown)

// The tree of bookmarks into the prepared pages.
class TkboCustomOutline : public TPersistent {
  KBO_CLASS(TkboCustomOutline, TPersistent)
 public:
  explicit TkboCustomOutline(TkboCustomPreviewPages* previewPages) : FPreviewPages(previewPages) {}

  // Items at the current level.
  virtual int Count() = 0;
  virtual void AddItem(const QString& text, int top) = 0;
  virtual void LevelDown(int index) = 0;
  virtual void LevelRoot() = 0;
  virtual void LevelUp() = 0;
  virtual void GetItem(int index, QString& text, int& page, int& top) = 0;
  virtual void ShiftItems(TkboXMLItem* from, int newTop) = 0;
  virtual TkboXMLItem* LastItem() = 0;

  TkboCustomPreviewPages* PreviewPages() const { return FPreviewPages; }
  // The engine of the outline's prepared pages.
  TkboCustomEngine* GetEngine() const;

 private:
  TkboCustomPreviewPages* FPreviewPages;
};

// Makes the outline of a store of prepared pages.
using TkboOutlineClass = kbo::Owned<TkboCustomOutline> (*)(TkboCustomPreviewPages* previewPages);

class TkboCustomPreviewPages : public TObject {
  KBO_CLASS(TkboCustomPreviewPages, TObject)
 public:
  // Stores the report and makes the outline, which the store owns.
  TkboCustomPreviewPages(TkboReport* report, TkboOutlineClass outlineClass);
  ~TkboCustomPreviewPages() override;

  virtual int Count() = 0;
  // The page object of Index, built on demand; null when there is none.
  virtual TkboPageHandle GetPage(int index) = 0;
  virtual QPoint GetPageSize(int index) = 0;
  virtual void Clear() = 0;
  virtual void Initialize() = 0;
  virtual void AddObject(TkboComponent* obj) = 0;
  virtual void AddPage(TkboReportPage* page) = 0;
  virtual void AddSourcePage(TkboReportPage* page) = 0;
  virtual void AddToSourcePage(TkboComponent* obj) = 0;
  virtual void BeginPass() = 0;
  virtual void ClearFirstPassPages() = 0;
  virtual void CutObjects(int position) = 0;
  virtual void Finish() = 0;
  virtual void IncLogicalPageNumber() = 0;
  virtual void ResetLogicalPageNumber() = 0;
  virtual void PasteObjects(double x, double y) = 0;
  virtual void ShiftAnchors(int from, int newTop) = 0;
  virtual void AddPicture(TkboPictureView* picture) = 0;
  virtual bool BandExists(TkboBand* band) = 0;
  virtual int GetCurPosition() = 0;
  virtual int GetAnchorCurPosition() = 0;
  // An anchor of Text at the current position; the page (from 1) of the
  // last anchor of Text, 1 for none.
  virtual void AddAnchor(const QString& text) = 0;
  virtual int GetAnchorPage(const QString& text) = 0;
  virtual double GetLastY(double columnPosition) = 0;
  virtual int GetLogicalPageNo() = 0;
  virtual int GetLogicalTotalPages() = 0;
  virtual void AddEmptyPage(int index) = 0;
  virtual void DeletePage(int index) = 0;
  virtual void ModifyPage(int index, TkboReportPage* page) = 0;
  virtual void DrawPage(int index, TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                        double offsetY) = 0;
  // A draw of a page in slices, each in a paint of its own: the next
  // DrawPage starts at the view FirstView of the page (in its order, with
  // the background already drawn) and says in StoppedAt where a
  // kbo::StopCheck stopped it, or -1 when it drew to the end.
  struct TDrawSlice {
    int FirstView = 0;
    int StoppedAt = -1;
  };
  TDrawSlice DrawSlice;
  // Hit test and click handling at a mouse position on page Index, in the
  // device coordinates of the offsets; Cursor comes back as the number of
  // the one to show (the preview maps it through the cursor table).
  virtual void ObjectOver(int index, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                          double scale, double offsetX, double offsetY, TCursor& cursor,
                          TkboMouseIntEvents mouseEvent) = 0;
  virtual void AddFrom(TkboReport* report) = 0;
  virtual void LoadFromStream(TStream& stream, bool allowPartialLoading) = 0;
  virtual void SaveToStream(TStream& stream) = 0;
  virtual bool LoadFromFile(const QString& fileName, bool exceptionIfNotFound) = 0;
  virtual void SaveToFile(const QString& fileName) = 0;
  virtual bool Print() = 0;
  virtual bool Export(TkboCustomExportFilter* filter) = 0;

  // Null once the report went: a store that a preview tab owns (a
  // drill-down's) may outlive it.
  TkboReport* Report() const { return FReport; }
  static void ForgetReport(const TkboReport* report);
  TkboCustomEngine* Engine() const { return FEngine; }
  void SetEngine(TkboCustomEngine* value) { FEngine = value; }
  TkboCustomOutline* Outline() const { return FOutline.get(); }
  TkboAddPageAction AddPageAction() const { return FAddPageAction; }
  void SetAddPageAction(TkboAddPageAction value) { FAddPageAction = value; }
  int CurPage() const { return FCurPage; }
  void SetCurPage(int value) { FCurPage = value; }
  // The page number (from 1) that the preview shows.
  int CurPreviewPage() const { return FCurPreviewPage; }
  void SetCurPreviewPage(int value) { FCurPreviewPage = value; }
  // The page at which the engine last restarted page numbering.
  int FirstPage() const { return FFirstPage; }
  void SetFirstPage(int value) { FFirstPage = value; }
  // What spoils the pages: the store notes what it meets building and
  // drawing them, their viewers what fails when they ask for them. It holds
  // until the pages change.
  TkboPageDamage& PageDamage() { return FPageDamage; }

 private:
  TkboReport* FReport;
  TkboCustomEngine* FEngine = nullptr;
  kbo::Owned<TkboCustomOutline> FOutline;
  TkboAddPageAction FAddPageAction = apWriteOver;
  int FCurPage = 0;
  int FCurPreviewPage = 0;
  int FFirstPage = 0;
  TkboPageDamage FPageDamage;
};

// Makes the prepared pages of a report; installed by the pages layer's
// start-up, null until then (the report then has no prepared pages).
using TkboPreviewPagesClass = kbo::Owned<TkboCustomPreviewPages> (*)(TkboReport* report);
extern TkboPreviewPagesClass kboPreviewPagesClass;
