// The design workspace without its widget: page geometry at a zoom factor,
// grid, modes, the pending insertion, and the selection operations on the
// designer's shared object lists. The widget forwards input here and paints
// what it holds; everything a view must do is asked through hooks.
#pragma once

#include <QList>
#include <QRect>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "model/bases/kboRegistries.h"
#include "model/kernel/kboGeometry.h"
#include "model/objects/kboView.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/kernel/kboWeakList.h"
#include "platform/ui/kboCursors.h"
#include "platform/ui/kboShiftState.h"

class TkboBand;
class TkboComponent;
class TkboPage;

KBO_ENUM(TkboGridType, gt1pt, gt1cm, gt1in, gtDialog, gtChar, gtNone)
KBO_ENUM(TkboDesignMode, dmSelect, dmInsert, dmDrag)
// Scoped: its dmNone would clash with the page's duplex mode of that name.
enum class TkboDesignMode1 {
  dmNone,
  dmMove,
  dmSize,
  dmSizeBand,
  dmScale,
  dmInsertObject,
  dmInsertLine,
  dmSelectionRect,
  dmMoveGuide,
  dmContainer,
  dmInplaceEdit
};
KBO_ENUM(TkboCursorType, ct0, ct1, ct2, ct3, ct4, ct5, ct6, ct7, ct8, ct9, ct10)

// The object being inserted; ComponentClass null when none is pending.
struct TkboInsertion {
  TkboClassRef ComponentClass = nullptr;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  double DefaultWidth = 0, DefaultHeight = 0;
  uint16_t Flags = 0;
};

// Margins of the paper in pixels.
struct TkboPageMargins {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One millimetre in report pixels.
constexpr double kboMillimetre = 3.77953;

// Holds a band where its kind puts it on the page: a horizontal band at
// Left 0 across the page (one column wide on a page of columns, for the
// kinds printed in each column), a vertical one at Top 0.
void kboHoldBandInPlace(TkboBand* band);

class TkboWorkspaceModel {
 public:
  // The lists are the designer's: shared, never owned.
  TkboWorkspaceModel(kbo::WeakList<TkboComponent>& objects, kbo::WeakList<TkboComponent>& selectedObjects);
  virtual ~TkboWorkspaceModel() = default;
  TkboWorkspaceModel(const TkboWorkspaceModel&) = delete;
  TkboWorkspaceModel& operator=(const TkboWorkspaceModel&) = delete;

  kbo::WeakList<TkboComponent>& Objects() const { return FObjects; }
  kbo::WeakList<TkboComponent>& SelectedObjects() const { return FSelectedObjects; }
  TkboPage* Page() const { return FPage; }
  virtual void SetPage(TkboPage* value) { FPage = value; }

  // ---- Geometry
  int PageWidth() const { return FPageWidth; }
  int PageHeight() const { return FPageHeight; }
  const TkboPageMargins& Margins() const { return FMargins; }
  // Paper and margins in pixels; then SetScale and AdjustBands(true).
  void SetPageDimensions(int paperWidth, int paperHeight, const TkboPageMargins& margins);
  double Scale() const { return FScale; }
  // Sizes the margins panel and the workspace on it.
  void SetScale(double value);
  // The margins panel (the whole sheet) in the common parent, and the
  // workspace in the same coordinates; the workspace is one scaled pixel
  // wider and taller than the printable area. Without paper (dialog and
  // data pages) the workspace takes what its parent gives it.
  bool HasPaper() const { return FPageWidth > 0 && FPageHeight > 0; }
  QRect PanelRect() const { return FPanelRect; }
  QRect WorkspaceRect() const;
  // The client pixel of a report coordinate, held within the range of a
  // pixel: objects of a damaged file may lie anywhere.
  int ToPixel(double value) const;
  QPoint GetOrigin() const { return FPanelRect.topLeft(); }
  void SetOrigin(const QPoint& value);

  // ---- Look
  TColor Color() const { return FColor; }
  // The margins panel takes the same colour.
  void SetColor(TColor value);
  TkboGridType GridType() const { return FGridType; }
  void SetGridType(TkboGridType value);
  // The designer's settings as this view shows them: the designer sets
  // them from its core as they change; the model never changes them itself.
  double GridX() const { return FGridX; }
  double GridY() const { return FGridY; }
  // The grid steps in report pixels.
  void SetGrid(double x, double y);
  bool ShowGrid() const { return FShowGrid; }
  void SetShowGrid(bool value);
  bool GridAlign() const { return FGridAlign; }
  void SetGridAlign(bool value) { FGridAlign = value; }
  bool GridLCD() const { return FGridLCD; }
  void SetGridLCD(bool value);
  bool ShowBandCaptions() const { return FShowBandCaptions; }
  void SetShowBandCaptions(bool value);
  double BandCaptionHeight() const { return FBandCaptionHeight; }
  bool FreeBands() const { return FFreeBands; }
  void SetFreeBands(bool value) { FFreeBands = value; }
  int BandsGap() const { return FBandsGap; }
  void SetBandsGap(int value) { FBandsGap = value; }

  // ---- State
  bool Locked() const { return FLocked; }
  // Locked, the workspace ignores input and shows only background and grid.
  virtual void Lock();
  void Unlock();
  TkboDesignMode Mode = dmSelect;
  TkboDesignMode1 MouseMode = TkboDesignMode1::dmNone;
  TkboCursorType CursorType = ct0;
  bool MouseButtonDown = false;
  bool Modified = false;
  const TkboInsertion& Insertion() const { return FInsertion; }
  // Enters insertion mode for Cls (leaves it for null) and parks the frame
  // out of sight until the mouse comes over the workspace.
  virtual void SetInsertion(TkboClassRef cls, uint16_t flags, double width, double height);
  TkboPoint LastMousePoint{0, 0};
  TkboRect ScaleRect{0, 0, 0, 0}, SavedScaleRect{0, 0, 0, 0};
  // The rubber band in client pixels.
  TkboRect SelectionRect{0, 0, 0, 0};
  // The text object under the mouse while Alt is held, or the one being inserted.
  kbo::Weak<TkboComponent> InplaceObject;

  // ---- Mouse (kboWorkspaceMouse.cpp)
  // The mouse in client pixels as the widget forwards it. Nothing happens
  // while Locked. The left button drags; the right one selects and pops the
  // menu up; the others do nothing, since their releases are never handled.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // The double click edits the object under the mouse.
  virtual void DblClick() { EditObject(); }
  // True while the objects follow the mouse with no button held, so that a
  // move without the button does not end the gesture.
  virtual bool FollowsWithoutButton() const { return false; }
  void MouseLeave();
  // The client pixel the mouse was last seen at over the workspace; none
  // once it left.
  std::optional<QPoint> Pointer() const { return FPointer; }
  // Finishes a gesture whose release will never come (focus or grab lost)
  // as that release would, at the last accepted point; nothing when no
  // button is down.
  void EndGesture();
  // The common filter of every drag step: snaps it to whole grid steps
  // (Alt inverts GridAlign) and answers true when it is to be dropped.
  bool CheckMove(double& dx, double& dy);
  // Snapping to guides, for the report-page workspace; nothing here.
  virtual void CheckGuides(double& dx, double& dy, bool& cancel) {}
  kbo::Weak<TkboBand> SizedBand;
  // The screen cursor the model last asked for.
  TCursor Cursor() const { return FCursor; }
  void ShowCursor(TCursor cursor);
  // What the view does for the mouse: focus the workspace's scroll box (or
  // nothing, off report pages) on a press or a drop, pop the menu up at a
  // client pixel when there is one, and keep a client pixel inside the
  // scroll box's visible area.
  std::function<void()> FocusWorkspace;
  std::function<void(int, int)> PopupMenu;
  std::function<void(int, int)> AutoScroll;

  // ---- Selection
  // The selection's count, but 0 when it is only the page or the report.
  int SelectedCount() const;
  // The smallest absolute left and top of the selected objects and the
  // width and height of their bounding box, for one object as for several.
  TkboRect GetSelectionBounds() const;
  // The selected object with the largest right edge, then bottom; the first
  // of equals; null when none lies right of and below the origin.
  TkboComponent* RightBottomObject() const;
  // Repaints and announces the selection's rectangle.
  void UpdateSelection();
  // Announces the selection's rectangle as it is now, the origin when only
  // the page is selected.
  void NotifyPosition();
  // Adds every unselected member of the selected objects' groups.
  void SelectGroups();
  // Deletes the selected objects with their descendants (Algorithms of the
  // class comment in the .cpp).
  virtual void DeleteObjects();
  virtual void EditObject();
  void GroupSelection();
  void UngroupSelection();
  // Stacks the horizontal bands in their fixed order under their caption
  // strips (unless FreeBands), re-attaches every view to the band under it
  // (only detaches without Stick, so that a band can be dragged alone),
  // places dialog controls into the container control under them, and puts
  // the bands first in Objects. The caller announces the change.
  virtual void AdjustBands(bool stick);
  // Grows Band to hold its children, moving them down when some lie above
  // its top; children aligned to the bottom or the whole band follow it.
  void FitBandToObjects(TkboBand* band);
  // Views just inserted, pasted or dropped onto a report page go into the
  // band whose body, or else whose caption strip, holds their top (one in
  // the strip moves down to the band's top); only a point outside every
  // band leaves a page object. Before the bands move again.
  void PutIntoBands(const QList<TkboComponent*>& objects);
  // A view that reaches past the bottom of the band holding it makes the
  // band grow to it, as a drop does; true when a band grew.
  bool GrowBandsTo(const QList<TkboComponent*>& objects);
  // Announces a change once: OnModify when Modified, then clears it.
  void NotifyModified();
  // An object whose drawing failed, so that it is reported only once.
  bool FirstDrawFailure(TkboComponent* obj);

  // ---- Keyboard (kboWorkspaceKeys.cpp)
  // Tab, Enter, Delete and the arrows, as virtual-key codes; nothing while
  // Locked. Arrows: Ctrl moves (by a pixel, with Shift by a grid step),
  // Shift resizes, Alt butts against the neighbour, alone they select the
  // nearest object in that direction.
  virtual void KeyDown(int key, TShiftState shift);
  // Announces what the keys changed, once per release.
  void KeyUp(int key, TShiftState shift);
  // dx and dy are steps: pixels when ByPixel (not on a gtChar page), else
  // grid steps.
  void MoveSelection(double dx, double dy, bool byPixel);
  // By grid steps; a size that would turn negative keeps its value.
  void ResizeSelection(double dx, double dy);
  // Moves the one selected object against its nearest neighbour in the
  // direction.
  void ButtSelection(int dx, int dy);
  void SelectNearest(int dx, int dy);
  // The next object of the selected one's parent, or a band's first child.
  void SelectNext();
  // The mouse-move handling at the mouse's present position, run before a
  // key with Alt so that the Alt-hover follows at once.
  std::function<void(TShiftState)> RefreshMouse;

  // ---- Events
  std::function<void()> OnModify, OnEdit, OnInsert, OnSelectionChanged, OnMoved;
  std::function<void(const TkboRect&)> OnNotifyPosition;

  // ---- What the view does
  std::function<void()> Repaint;           // schedule a repaint
  std::function<void()> UpdateControl;     // process the pending paint now
  std::function<void()> GeometryChanged;   // PanelRect or WorkspaceRect changed
  std::function<void()> ColorChanged;      // the panel takes Color
  std::function<void(TCursor)> SetCursor;  // the mouse cursor over the workspace
  // Raises the workspace over its parent's live controls, so that it keeps
  // the mouse over them.
  std::function<void()> BringToFront;
  // The failure of an object's drawing, once per object; painting goes on.
  std::function<void(const QString&)> ReportDrawError;
  // The inplace text editor: Show opens it on InplaceObject, Hide closes it storing its text,
  // Discard closes it without storing (before a reload frees the object).
  std::function<void()> ShowInplaceEditor, HideInplaceEditor, DiscardInplaceEditor;

 protected:
  // The insertion that a tool fills in before OnInsert.
  TkboInsertion& PendingInsertion() { return FInsertion; }
  // The band whose body, else whose caption strip, holds the point (page
  // coordinates), where PutIntoBands puts a view; null for none.
  TkboBand* BandUnder(double left, double top) const;

 private:
  void Call(const std::function<void()>& f) const {
    if (f) f();
  }
  void UpdateBandCaptionHeight();
  // The keyboard's helpers (kboWorkspaceKeys.cpp).
  TkboComponent* SingleSelected() const;
  QList<TkboComponent*> NeighbourCandidates(const TkboComponent* r) const;
  void SelectAlone(TkboComponent* obj);
  void SelectionChangedByKey();
  void KeepSelectionInView();
  void RemoveFromLists(TkboComponent* obj);
  // The steps of AdjustBands (kboWorkspaceBands.cpp).
  QList<TkboBand*> SortedBands() const;
  void StackBands(const QList<TkboBand*>& bands);
  void ReparentBand(TkboBand* band, bool stick);
  void PlaceDialogControl(const QList<TkboComponent*>& objects, qsizetype index);
  // The steps of the mouse (kboWorkspaceMouse.cpp, kboWorkspaceDrag.cpp).
  void SelectAt(int x, int y);
  void StartSelectionRect(int x, int y);
  void StartScale();
  void FreeAligns();
  void RestoreAligns();
  void ResetMouseMode();
  void AbandonGesture();
  void HoverHandles(double x, double y);
  void HoverBandEdges(double x, double y);
  // Whether an object other than a band lies under the point.
  bool ViewAt(double x, double y) const;
  void HoverInplace(double x, double y);
  bool DragStep(double x, double y, TkboRect& announced);
  bool DragBandEdge(double x, double y, TkboRect& announced);
  bool MoveSelection(double x, double y, TkboRect& announced);
  bool SizeObject(double x, double y, TkboRect& announced);
  bool ScaleSelection(double x, double y, TkboRect& announced);
  bool DragInsertion(double x, double y, TkboRect& announced);
  void GatherBandViews(TkboBand* band);
  void FinishInsertion();
  void FinishSelectionRect();
  void FinishDrag();
  bool Step(double x, double y, double& dx, double& dy);
  void Advance(double dx, double dy);
  TShiftState FShift;
  TCursor FCursor = crDefault;
  QList<std::pair<kbo::Weak<TkboView>, TkboAlign>> FSavedAligns;
  QList<TkboRect> FRectsBeforeScale;

  kbo::WeakList<TkboComponent>& FObjects;
  kbo::WeakList<TkboComponent>& FSelectedObjects;
  TkboPage* FPage = nullptr;
  int FPageWidth = 0, FPageHeight = 0;
  TkboPageMargins FMargins;
  double FScale = 1;
  QRect FPanelRect;
  TColor FColor = clWhite;
  TkboGridType FGridType = gt1cm;
  double FGridX = kboMillimetre, FGridY = kboMillimetre;
  bool FShowGrid = true;
  bool FGridAlign = true;
  bool FGridLCD = false;
  bool FShowBandCaptions = false;
  bool FFreeBands = false;
  int FBandsGap = 0;
  double FBandCaptionHeight = 5 * kboMillimetre;
  bool FLocked = false;
  TkboInsertion FInsertion;
  kbo::WeakList<TkboComponent> FDrawFailures;
  std::optional<QPoint> FPointer;
};
