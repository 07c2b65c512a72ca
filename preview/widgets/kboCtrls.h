// The scroll window: a painted control that owns its two scroll bars and
// keeps their state in fields of its own, in whatever unit a derived class
// measures. It moves no pixels itself; it turns the bars' actions into
// position changes and tells the derived class through HorzPositionChanged
// and VertPositionChanged.
#pragma once

#include <QRegion>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/graphics/kboCanvas.h"
#include "platform/graphics/kboGraphics.h"
#include "platform/ui/kboFormTypes.h"

class QScrollBar;

// The controls' border: the first two of the forms' border styles (bsNone,
// bsSingle).
using TBorderStyle = TFormBorderStyle;

// Positions are computed in 64 bits and stored as the nearest 32-bit value.
inline int kboClampToInt(int64_t value) {
  return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The scroll codes of the bars' notifications.
enum : int {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};

class TkboScrollWin : public QWidget {
 public:
  explicit TkboScrollWin(QWidget* parent = nullptr);
  ~TkboScrollWin() override;

  // The frame is taken when the window is created (first shown, or created
  // again by RecreateWnd); a later change shows only then.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value) { FBorderStyle = value; }
  void RecreateWnd();

  int HorzRange() const { return FHorz.Range; }
  void SetHorzRange(int value) { SetAxisRange(FHorz, value); }
  int HorzPage() const { return FHorz.Page; }
  void SetHorzPage(int value) { SetAxisPage(FHorz, value); }
  int HorzPosition() const { return FHorz.Position; }
  void SetHorzPosition(int value) { SetAxisPosition(FHorz, value); }
  int VertRange() const { return FVert.Range; }
  void SetVertRange(int value) { SetAxisRange(FVert, value); }
  int VertPage() const { return FVert.Page; }
  void SetVertPage(int value) { SetAxisPage(FVert, value); }
  int VertPosition() const { return FVert.Position; }
  void SetVertPosition(int value) { SetAxisPosition(FVert, value); }

  // Line and page steps of both bars; derived classes set them after
  // construction. The page step is this many units, not the visible page.
  int SmallChange = 1;
  int LargeChange = 10;

  // The colour that Paint fills the client area with.
  TColor Color() const { return FColor; }
  void SetColor(TColor value);

  // A scroll notification of either bar: the code (SB_*) and the position it
  // carries, which is the thumb's place for SB_THUMBPOSITION and
  // SB_THUMBTRACK. Negative codes and codes from SB_ENDSCROLL on are ignored.
  void WMHScroll(int code, int position) { Scroll(FHorz, code, position); }
  void WMVScroll(int code, int position) { Scroll(FVert, code, position); }

  // The painting area: the window less its frame and scroll bars. A bar
  // shows only while it has something to scroll.
  QRect ClientRect() const;
  int ClientWidth() const { return ClientRect().width(); }
  int ClientHeight() const { return ClientRect().height(); }
  QScrollBar* HorzScrollBar() const { return FHorz.Bar; }
  QScrollBar* VertScrollBar() const { return FVert.Bar; }

  // The canvas of the paint in progress; it draws nothing outside Paint.
  TCanvas* Canvas() const { return FCanvas.get(); }
  bool Painting() const { return FPainting; }
  // What the paint in progress covers, in client coordinates.
  const QRegion& PaintRegion() const { return FPaintRegion; }

 protected:
  // Fills the client area with Color; descendants call it first or replace it.
  virtual void Paint();
  // Called after a position actually changed.
  virtual void HorzPositionChanged() {}
  virtual void VertPositionChanged() {}
  // After a change of size, with the scroll bars in their places.
  virtual void Resize() {}

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // One scroll bar and its own state.
  struct Axis {
    int Page = 0, Position = 0, Range = 0;
    QScrollBar* Bar = nullptr;
    bool Horizontal = false;
  };
  void SetAxisRange(Axis& axis, int value);
  void SetAxisPage(Axis& axis, int value);
  void SetAxisPosition(Axis& axis, int value);
  void Refresh(const Axis& axis);
  // A bar came or went: the client area changed size.
  void BarsChanged();
  void Scroll(Axis& axis, int code, int position);
  void BarAction(Axis& axis, int action);
  void PlaceScrollBars();
  int FrameWidth() const { return FCreatedBorderStyle == bsSingle ? 1 : 0; }

  TBorderStyle FBorderStyle = bsNone;
  TBorderStyle FCreatedBorderStyle = bsNone;
  bool FCreated = false;
  Axis FHorz, FVert;
  TColor FColor = clBtnFace;
  kbo::Owned<TCanvas> FCanvas;
  bool FPainting = false;
  QRegion FPaintRegion;
  // BarsChanged is running; a bar that comes or goes meanwhile asks it for
  // one more round.
  bool FPlacing = false;
  bool FPlaceAgain = false;
};
