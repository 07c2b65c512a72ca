// The workspace the designer creates, without its widget: the tools (select,
// hand, zoom, text, format painter), pasted objects following the mouse, the
// drop button of text objects in data bands with its field list, page guides
// with snapping to them and the virtual guides to aligned objects.
#pragma once

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <functional>

#include "designer/workspace/kboPageGuides.h"
#include "designer/workspace/kboWorkspaceModel.h"

class TkboCustomDataTree;
class TkboCustomMemoView;
class TkboMemoView;
class TkboDataSet;
class TStrings;

KBO_ENUM(TkboDesignTool, dtSelect, dtHand, dtZoom, dtText, dtFormat)
// What is dragged onto the page: items of the data tree, or a ruler.
enum class TkboDragSource { DataTree, TopRuler, LeftRuler };

// The object name an insert text gives: its letters, "_" and digits (none
// at the start), or "Memo" when that keeps less than two thirds of it.
QString kboNameFromText(const QString& text);

// Where the drop button's list of fields opens, in client pixels, and what it shows.
struct TkboFieldListRequest {
  QRect Bounds;
  QStringList Fields;
  int Selected = -1;  // the memo's DataField among Fields; -1 when absent
};

class TDesignerWorkspaceModel : public TkboWorkspaceModel {
 public:
  using TkboWorkspaceModel::TkboWorkspaceModel;

  TkboDesignTool Tool() const { return FTool; }
  void SetTool(TkboDesignTool value) { FTool = value; }
  bool ShowGuides() const { return FShowGuides; }
  void SetShowGuides(bool value);
  // The designer's setting: text objects in data bands show the drop button.
  bool DropFields() const { return FDropFields; }
  void SetDropFields(bool value) { FDropFields = value; }
  // The current report page's guide lists; null off report pages.
  TStrings* HGuides() const;
  TStrings* VGuides() const;

  // The pasted objects, selected, follow the mouse until the next click;
  // Escape deletes them. With the mouse over the workspace their top-left
  // corner goes to it at once (held on the page) and follows it, so that
  // the click puts them where the pointer is, into the band under it;
  // otherwise they are taken 20 pixels right of and below their corner.
  void StartPasteDrag();
  bool PasteDragging() const { return FPasteDragging; }
  // Called once when the paste drag ends: the objects were placed by the
  // click, deleted by Escape, or dropped with the page.
  std::function<void()> OnPasteDragEnd;
  bool FollowsWithoutButton() const override { return FPasteDragging; }

  // ---- Overrides
  void SetPage(TkboPage* value) override;
  void Lock() override;
  void SetInsertion(TkboClassRef cls, uint16_t flags, double width, double height) override;
  void DeleteObjects() override;
  void DblClick() override;
  void KeyDown(int key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // Snaps a proposed drag step to the page guides (kboWorkspaceGuides.cpp).
  void CheckGuides(double& dx, double& dy, bool& cancel) override;

  // ---- Guides (kboWorkspaceGuides.cpp)
  const TkboVirtualGuides& VirtualGuides() const { return FVirtualGuides; }
  // The paint showed them: the next paint shows only what the next step finds.
  void ClearVirtualGuides() { FVirtualGuides.Clear(); }
  int GuideIndex() const { return FGuideIndex; }

  // ---- Drop button (kboWorkspaceDropButton.cpp)
  TkboMemoView* DropButtonMemo() const { return FDropButtonMemo.get(); }
  bool FieldListShown() const { return FFieldListShown; }
  // Sets the memo of the open list to that field of its band's data set.
  void ChooseField(const QString& field);
  // The field list's form went away.
  void FieldListClosed();

  // ---- Drops of data-tree items and rulers (kboWorkspaceDrop.cpp)
  // Whether the page takes the drag; a data-tree drag inserts a text
  // object that follows the pointer 8 pixels behind it.
  bool DragOver(TkboDragSource source, int x, int y);
  // Data-tree items become text objects and data bands, a ruler a guide.
  void DragDrop(TkboDragSource source, int x, int y);
  // The designer's data tree, its default object size and its format sample.
  std::function<TkboCustomDataTree*()> DataTree;
  std::function<TkboPoint()> DefaultObjectSize;
  std::function<void(TkboCustomMemoView*)> ApplySampleFormat;
  // Where a dragged ruler would leave its guide, in client pixels: a
  // horizontal line at Y for the top ruler, a vertical one at X for the
  // left one; none when negative.
  QPoint RulerLine() const { return FRulerLine; }
  // The drag left the page or ended.
  void EndDrag();

  // ---- What the designer and the view do
  // The designer's zoom: it takes the scale within its range and applies it.
  // Unset, the model applies the scale itself.
  std::function<void(double)> OnZoom;
  // Escape with an object tool chosen: the designer puts its select tool
  // down. Unset, the model leaves insertion mode itself.
  std::function<void()> OnCancelInsertion;
  // The page tabs are rebuilt, showing the page of that index.
  std::function<void(int)> ReloadPages;
  // The visible part of the scroll box around the page, and its scroll
  // position; ScrollBoxSize unset when there is no scroll box.
  std::function<QSize()> ScrollBoxSize;
  std::function<QPoint()> ScrollPosition;
  std::function<void(int, int)> SetScrollPosition;
  // Opens and closes the drop button's list of fields.
  std::function<void(const TkboFieldListRequest&)> ShowFieldList;
  std::function<void()> CloseFieldList;

 private:
  void MoveSelectionTo(double left, double top);
  void EndPasteDrag();
  // The tools (kboWorkspaceTools.cpp).
  void ToolCursor();
  void HandMove(int x, int y);
  void ZoomRelease(TMouseButton button);
  void Zoom(double scale);
  void ScrollTo(double x, double y, double s0, int shiftX, int shiftY);
  void TextRelease();
  void FormatRelease(int x, int y);
  // The guides (kboWorkspaceGuides.cpp).
  void HoverGuides(double x, double y);
  void DragGuide(double x, double y);
  void ReleaseGuide();
  TStrings* DraggedGuides() const;
  void SnapToVGuide(double v, double& dx) const;
  void SnapToHGuide(double v, double& dy) const;
  void AddVirtualX(const TkboComponent* exclude, double y, double x, double dx);
  void AddVirtualY(const TkboComponent* exclude, double y, double x, double dy);
  void TakeSnapshot();
  struct TSnapshotItem;
  bool Excluded(const TSnapshotItem& item, const TkboComponent* exclude) const;
  // The drops (kboWorkspaceDrop.cpp).
  void DropGuide(TkboDragSource source, int x, int y);
  void DropDataTree(TkboCustomDataTree& tree);
  // Where a drop with captions puts them (kboWorkspaceDropCaptions.cpp): the
  // band under the drop point (its body or caption strip) takes the fields;
  // a data band's header band (the header right above it, else the page
  // header) the captions. No field band: the page, with the captions in the
  // row above the fields; no caption band: each caption right before its
  // field, in the fields' band.
  struct TDropCaptionPlace {
    TkboBand* FieldBand = nullptr;
    TkboBand* CaptionBand = nullptr;
  };
  TDropCaptionPlace FindDropCaptionPlace(double left, double top) const;
  // Puts Obj at these page coordinates into Band (the page when null); the
  // band grows to hold it.
  void PlaceDropped(TkboComponent* obj, TkboBand* band, double left, double top, double width, double height);
  // The drop button (kboWorkspaceDropButton.cpp).
  void HoverDropButton(double x, double y);
  bool OnDropButton(double x, double y) const;
  void OpenFieldList();
  // The memo's band's data set, when the memo is still on the page.
  TkboDataSet* BandDataSet(TkboMemoView* memo) const;
  // Forgets the memos of the drop button and its list, which a reload frees.
  void ForgetDropButton();
  void Update() const {
    if (UpdateControl) UpdateControl();
  }

  // An object's box as it was at the press, so that virtual guides never
  // read the objects while they move, nor ones freed since.
  struct TSnapshotItem {
    const TkboComponent* Object;
    double Left, Top, Width, Height;
  };

  QPoint FRulerLine{-1, -1};
  TkboDesignTool FTool = dtSelect;
  bool FShowGuides = false;
  bool FDropFields = true;
  int FGuideIndex = 0;
  // An edit or a script run may free either memo while it is kept.
  kbo::Weak<TkboMemoView> FDropButtonMemo;
  kbo::Weak<TkboMemoView> FFieldListMemo;
  bool FFieldListShown = false;
  bool FPasteDragging = false;
  TkboVirtualGuides FVirtualGuides;
  QList<TSnapshotItem> FObjectSnapshot;
};
