// The store of prepared pages. The whole prepared report is one XML document
// ("preparedreport"): a page is an item naming its source page (a copy of a
// template page made once per run) with one child per printed object, which
// names a source object and holds only what differs from it, or gives a
// class and all attributes. Page objects are built from these items on
// demand and kept in a small cache of the most recently used ones; with the
// file cache on, page items go to the document's temporary file while they
// are not needed.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/bases/kboCustomPreviewPages.h"
#include "model/kernel/kboPrintTypes.h"
#include "platform/graphics/kboPixelBudget.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboWeak.h"

class TkboCustomPreview;
class TkboCustomPrinter;
class TkboDictionary;
class TkboHyperlink;
class TkboPictureCache;
class TkboPrintOptions;
class TkboReportComponent;
class TkboView;
class TkboXMLDocument;
class TkboXMLSerializer;

KBO_EXCEPTION(EkboPreviewPagesError, Exception);

// The user stopped an export. It is no failure, so it stands outside the
// library's error classes: nothing that catches errors catches it, and the
// export driver ends quietly on it.
class EExportTerminated {};

class TkboPreviewPages : public TkboCustomPreviewPages {
  KBO_CLASS(TkboPreviewPages, TkboCustomPreviewPages)
 public:
  explicit TkboPreviewPages(TkboReport* report);
  ~TkboPreviewPages() override;
  void BeforeDestruction() override;

  // ---- Pages
  int Count() override;
  // Null for a bad index, and for a page that cannot be built (the reason
  // goes to the report's errors); objects that cannot be built are left out
  // with an error each.
  TkboPageHandle GetPage(int index) override;
  // The page as the preview shows it: built, or, when it cannot be, a blank
  // sheet of the size shown (its source page's, else A4); null only for a
  // bad index.
  TkboPageHandle ShownPage(int index);
  QPoint GetPageSize(int index) override;
  // Page Index is stored whole, not built from a source page (false for a
  // bad index).
  bool IsWholePage(int index);
  void Clear() override;
  void Initialize() override;

  // ---- The engine's writing protocol
  void AddObject(TkboComponent* obj) override;
  void AddPage(TkboReportPage* page) override;
  void AddSourcePage(TkboReportPage* page) override;
  void AddToSourcePage(TkboComponent* obj) override;
  void BeginPass() override;
  void ClearFirstPassPages() override;
  void CutObjects(int position) override;
  void Finish() override;
  void IncLogicalPageNumber() override;
  void ResetLogicalPageNumber() override;
  void PasteObjects(double x, double y) override;
  void ShiftAnchors(int from, int newTop) override;
  void AddPicture(TkboPictureView* picture) override;
  bool BandExists(TkboBand* band) override;
  int GetCurPosition() override;
  int GetAnchorCurPosition() override;
  double GetLastY(double columnPosition) override;
  int GetLogicalPageNo() override;
  int GetLogicalTotalPages() override;

  // ---- Editing prepared pages; a bad index is ignored by the first two and
  // raises in ModifyPage.
  void AddEmptyPage(int index) override;
  void DeletePage(int index) override;
  void ModifyPage(int index, TkboReportPage* page) override;
  void AddFrom(TkboReport* report) override;

  // ---- Drawing, files, printing and export
  void DrawPage(int index, TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                double offsetY) override;
  void ObjectOver(int index, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers shift, double scale,
                  double offsetX, double offsetY, TCursor& cursor, TkboMouseIntEvents mouseEvent) override;
  void LoadFromStream(TStream& stream, bool allowPartialLoading) override;
  void SaveToStream(TStream& stream) override;
  bool LoadFromFile(const QString& fileName, bool exceptionIfNotFound) override;
  void SaveToFile(const QString& fileName) override;
  bool Print() override;
  bool Export(TkboCustomExportFilter* filter) override;

  // ---- Anchors, page dimensions and columns (the engine and scripts)
  void AddAnchor(const QString& text) override;
  // The last anchor of that text (case ignored); null when none.
  TkboXMLItem* FindAnchor(const QString& text);
  // The anchor's page from 1; 1 for an unknown anchor.
  int GetAnchorPage(const QString& text) override;
  // Pixels in, millimetres on the source page of Page.
  void UpdatePageDimensions(TkboReportPage* page, double width, double height);
  void SaveColumnState(int columnNo, double columnPos, bool force);
  // Values that are absent or not numbers leave their variable unchanged.
  void RestoreColumnState(int& columnNo, double& columnPos);

  // Frees the cached pages; with the file cache on their items go to the
  // temporary file. Handles that callers hold stay valid.
  void ClearCache();

  // ---- Pictures of the source pages (kboPreviewPagesPictures.cpp)
  // View (a copy of the source picture view Source) takes the picture that
  // the first page showing Source with one gives it; none when no page does.
  void LoadSourcePicture(const TkboPictureView* source, TkboPictureView* view);

  // ---- State
  TkboXMLDocument* XMLDoc() const { return FXMLDoc.get(); }
  TkboXMLItem* PagesItem() const { return FPagesItem; }
  const std::vector<kbo::Owned<TkboReportPage>>& SourcePages() const { return FSourcePages; }
  TkboDictionary* Dictionary() const { return FDictionary.get(); }
  TkboPictureCache* PictureCache() const { return FPictureCache.get(); }
  int64_t AllocatedSize() const { return FAllocatedSize; }
  double LastY() const { return FLastY; }
  int LogicalPageN() const { return FLogicalPageN; }
  int FirstPageIndex() const { return FFirstPageIndex; }
  int FirstObjectIndex() const { return FFirstObjectIndex; }
  int FirstOutlineIndex() const { return FFirstOutlineIndex; }
  int CopyNo() const { return FCopyNo; }
  void SetCopyNo(int value) { FCopyNo = value; }
  double PrintScale() const { return FPrintScale; }
  void SetPrintScale(double value) { FPrintScale = value; }
  // The indexes of the cached pages, most recently used first.
  std::vector<int> CachedPages() const;

  // ---- Printing (kboPreviewPagesPrint.cpp). How many of B cover A, a
  // tolerance of 11 mm counting as fitting (halves to even); and the better
  // of laying B1 x B2 over A1 x A2 as it is or turned.
  static int CalcFitCount(double a, double b);
  static void CalcSheetFit(double a1, double a2, double b1, double b2, int& c1, int& c2, bool& rotate);

 private:
  struct TPrintJob;
  // The job once the dialog is done: false when the printer can't be used.
  bool PrintJob(TkboPrintOptions& options, TkboCustomPrinter* printer, TkboDuplexMode duplex);
  void PrintPass(TPrintJob& job);
  // The page index at a position of the print order; -1 when none.
  int PageIndexAt(const TPrintJob& job, int position);
  TkboPageHandle NextPrintPage(TPrintJob& job);
  void PrintNormal(TPrintJob& job);
  // The page at a position, on its sheet or in pieces; false stops the pass.
  bool PrintPage(TPrintJob& job, int position);
  bool PrintPageSplit(TPrintJob& job, int position);
  void PrintJoined(TPrintJob& job);
  // The page to print at a position, its events fired; null to skip it, or
  // to stop (Stop) when the job was cancelled.
  TkboPageHandle StartPrintPage(TPrintJob& job, int position, int& index, int& copies, bool& stop);
  // The page of the next cell in pmJoin; -1 when the order has none.
  int NextJoinedCell(TPrintJob& job);

  struct TCacheEntry {
    int Index;
    TkboPageHandle Page;
  };

  // ---- Items of the document
  // Forgets whatever refers to the document's items (built pages, items read
  // back, the outline's level): before they are freed or replaced.
  void ForgetItems();
  TkboXMLItem* Root() const;
  // The root's child of that name: created when missing, or null.
  TkboXMLItem* RootChild(const QByteArray& name) const;
  TkboXMLItem* FindRootChild(QByteArrayView name) const;
  // Looks PagesItem up again (created when missing).
  TkboXMLItem* FindPagesItem();
  // Page item Index, loaded back when it was unloaded; raises for a bad
  // index. A page item that is written to is no longer the unchanged copy of
  // what lies in the temporary file.
  TkboXMLItem* PageItem(int index);
  TkboXMLItem* PageItemForWriting(int index);
  TkboXMLItem* CurPageItem() { return PageItemForWriting(CurPage()); }
  // Moves the item's children to the temporary file and empties it.
  void UnloadPageItem(TkboXMLItem* item);
  void FreePageItem(TkboXMLItem* item);
  // The pages changed: what was built of them and what spoiled them go.
  void ForgetBuiltPages();
  // A bound of an object item; absent or not a number, the source object's.
  double ItemBound(const TkboXMLItem* item, QByteArrayView name,
                   double (TkboComponent::*sourceValue)() const) const;
  bool UseFileCache() const;
  // The item holds whole objects ("TkboReportPage", "TkboDMPPage").
  static bool IsWholePageItem(const TkboXMLItem* item);
  // The source page a "page<n>" item names; null when none.
  TkboReportPage* SourcePageOf(const TkboXMLItem* item) const;
  int SourcePageIndex(TkboReportPage* templatePage) const;
  // Logical page numbers stay as the first pass left them.
  bool InFinalPassOfDoublePass() const;
  // Goes to the report's errors, and spoils the page in hand.
  void AddError(const QString& message);
  // The page whose build or draw is under way, for its life: what goes
  // wrong meanwhile spoils it.
  class TPageInHand {
   public:
    TPageInHand(TkboPreviewPages& pages, int index)
        : FPages(pages), FOuter(std::exchange(pages.FPageInHand, index)) {}
    ~TPageInHand() { FPages.FPageInHand = FOuter; }
    TPageInHand(const TPageInHand&) = delete;
    TPageInHand& operator=(const TPageInHand&) = delete;

   private:
    TkboPreviewPages& FPages;
    int FOuter;
  };
  int FPageInHand = -1;

  // ---- Source objects
  // Obj's values into Copy, and copies of its descendants that previews
  // show under it; Pairs gets every visited descendant with its copy (null
  // when not copied).
  void CopyTree(TkboComponent* obj, TkboComponent* copy,
                std::vector<std::pair<TkboComponent*, TkboComponent*>>& pairs);
  // Gives the copy its short name and stored text.
  void RegisterSourceObject(TkboComponent* obj, TkboComponent* copy, const QString& prefix);

  // ---- Writing page items
  void StoreObject(TkboComponent* obj, TkboXMLItem* parent, bool wholeObjects);
  QByteArray ObjectText(TkboComponent* obj, bool wholeObjects) const;
  void UnloadWrittenPages();

  // The picture index that page Index gives an object of one of the short
  // names Keys; 0 when none.
  int SourceImageIndex(int index, const QSet<QByteArray>& keys);

  // ---- Building pages
  TkboReportPage* BuildPage(TkboXMLItem* item, TkboXMLSerializer& serializer);
  // An empty page with the settings of Source (a dot-matrix page for one).
  static kbo::Owned<TkboReportPage> PageLike(TkboReportPage* source);
  void BuildObjects(TkboXMLItem* item, TkboComponent* parent, bool useDictionary,
                    TkboXMLSerializer& serializer);
  TkboComponent* BuildObject(TkboXMLItem* item, TkboComponent* parent, bool useDictionary,
                             TkboXMLSerializer& serializer);
  // Caches a page under Index (in front) and drops the least recently used
  // ones past PagesInCache.
  void CachePage(int index, const TkboPageHandle& page);
  void DropCacheEntry(const TCacheEntry& entry);

  // ---- Export
  struct TExportJob;
  void DoExport(TkboCustomExportFilter* filter, TExportJob& job);
  void ExportPage(TkboCustomExportFilter* filter, TExportJob& job, int index);
  // The page's background and objects, the page placed at its margins.
  void ExportPageObjects(TkboCustomExportFilter* filter, TExportJob& job, TkboReportPage* page, int index);
  void ExportOneObject(TkboCustomExportFilter* filter, TExportJob& job, TkboComponent* obj);

  // Adds the entries of From's current level, with their sub-entries, to
  // the current level, their pages moved by PageOffset.
  void CopyOutline(TkboCustomOutline* from, int pageOffset);

  kbo::Owned<TkboDictionary> FDictionary;
  std::vector<kbo::Owned<TkboReportPage>> FSourcePages;
  std::unique_ptr<TkboXMLDocument> FXMLDoc;
  TkboXMLItem* FPagesItem = nullptr;
  std::list<TCacheEntry> FPageCache;
  std::unique_ptr<TkboPictureCache> FPictureCache;
  // The report's, kept: the pages may outlive their report.
  std::shared_ptr<kbo::TPixelAccount> FPixelAccount;
  // Page items read back from the temporary file and not changed since: they
  // are emptied again without being written anew.
  std::unordered_set<const TkboXMLItem*> FUnchangedItems;
  // The source objects' counterparts and classes on a page item, walked by
  // BandExists as far as Scanned: walked on from there while the item's
  // children and the dictionary have only grown since.
  struct TBandsOnPage {
    const TkboXMLItem* Page = nullptr;
    int Scanned = 0;
    uint64_t Edits = 0;
    size_t SourceNames = 0;
    // By address, each with a weak reference that tells whether the object
    // at that address is still the one seen: a template band a script freed
    // meanwhile is no match, nor a new object that took its memory.
    QHash<const void*, kbo::Weak<TkboComponent>> Counterparts;
    QSet<const kbo::ClassInfo*> Classes;
  } FBandsOnPage;
  int64_t FAllocatedSize = 0;
  double FLastY = 0;
  int FLogicalPageN = 0;
  int FFirstPageIndex = 0;
  int FFirstObjectIndex = 0;
  int FFirstOutlineIndex = 0;
  int FCopyNo = 0;
  double FPrintScale = 1;
  // The view under the mouse at the last hit test, held weakly: a script
  // may free it before the next one, and so may the cache with its page.
  kbo::Weak<TkboView> FLastObjectOver;

  // ---- Prepared report files (kboPreviewPagesFile*.cpp). A file is read
  // into a fresh store whose contents replace these only when it was read
  // whole; a stream loaded partially must outlive the pages read from it.
 public:
  // The folder of the file last loaded; empty after a load from a stream.
  const QString& FileFolder() const { return FFileFolder; }

 private:
  // False when a compressor could not unpack the stream (already reported).
  bool LoadWorker(TStream& stream, bool allowPartialLoading);
  void LoadDeferredItems(TkboXMLItem* item);
  void ReadDocument();
  void ReadSourcePages();
  void ReadDictionary();
  void SaveWorker(TStream& stream);
  void WriteDocument();
  // Exchanges everything a file fills with Other; cannot fail.
  void SwapContents(TkboPreviewPages& other) noexcept;

  QString FFileFolder;
  // The attributes of the "report" element read last, applied to the report
  // once the load succeeded.
  QByteArray FReportValues;

  // ---- Drawing and the hit test (kboPreviewPagesDraw.cpp,
  // kboPreviewPagesHitTest*.cpp)
 public:
  // Detail templates named by relative paths are found in FileFolder, and
  // those inside it load without asking; a store filled otherwise than from
  // a file may be given one.
  void SetFileFolder(const QString& value) { FFileFolder = value; }
  // The view the mouse was last over; null after it left, or once it was
  // freed (by a script, or with its page).
  TkboView* LastObjectOver() const { return FLastObjectOver.get(); }

 private:
  struct THitTest;
  void HandleViewUnderMouse(THitTest& hit, TkboView* found);
  void FollowHyperlink(TkboView* view, TkboCustomPreview* preview);
  // Opens a URL: a web or mail address percent-encoded where needed, any
  // other only when the user agrees.
  static void OpenURL(const QString& value);
  void OpenDetailReport(TkboHyperlink* link, TkboCustomPreview* preview);
  void OpenDetailPage(TkboHyperlink* link, TkboCustomPreview* preview);
  // The real path of the detail template Name, relative to the report's
  // folder, once the user agreed to load it; empty for a missing file, one
  // the user declined, and (with a message) an absolute name or one that
  // leads outside the folder.
  QString DetailTemplatePath(const QString& name) const;
};

// Makes the prepared pages of a report (the factory the pages layer installs).
kbo::Owned<TkboCustomPreviewPages> kboCreatePreviewPages(TkboReport* report);
