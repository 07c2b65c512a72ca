// Dock sites of the designer's tool windows. A site is a main window of
// its own inside a form (window flag Qt::Widget), so that Qt's docking
// moves, tabs, floats and restores the tool windows (QDockWidget) on it;
// a tool window docks only on the main window it belongs to, which keeps
// the windows of another form off a site. Beside the site runs its
// splitter (TDockSplitter), which resizes it by dragging and collapses or
// expands it by its grip.
#pragma once

#include <QMainWindow>
#include <QPointer>

class QDockWidget;
class TDockSplitter;

// The side of its form a site sits on; its splitter runs along the inner edge.
enum class TkboDockSide { Left, Right, Top, Bottom };

class TkboDockSite : public QMainWindow {
  Q_OBJECT
 public:
  explicit TkboDockSite(QWidget* parent = nullptr, TkboDockSide side = TkboDockSide::Left);
  ~TkboDockSite() override;

  TkboDockSide Side() const { return FSide; }
  bool Vertical() const { return FSide == TkboDockSide::Left || FSide == TkboDockSide::Right; }
  // The width of a left or right site, the height of the others.
  int Extent() const;
  // Fixes the extent, so that the form's layout keeps it; 0 collapses the site.
  void SetExtent(int value);
  // The extent a collapsed site opens to.
  int Size = 100;
  // The form whose tool windows dock here.
  QPointer<QWidget> OwnerForm;
  // The host's layout puts it beside the site.
  TDockSplitter* Splitter() const { return FSplitter; }

  // Docks Window on the site and shows the splitter.
  void Dock(QDockWidget* window);
  // The owner form's first tool window whose object name holds Name, else
  // the top-level widget of that name; null for none or an empty name.
  QWidget* FindDockedWindow(const QString& name) const;
  // The splitter shows while a tool window shows on the site.
  void UpdateSplitter();

 protected:
  bool event(QEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  // The splitter follows Window's showing, hiding and floating.
  void Watch(QDockWidget* window);

  TkboDockSide FSide;
  // Its parent's child, which may go first.
  QPointer<TDockSplitter> FSplitter;
};

// The bar along a dock site's inner edge: a drag resizes the site; a press
// on the grip in its middle collapses the site or opens it to its Size.
class TDockSplitter : public QWidget {
 public:
  // It lives beside the site, in the site's parent.
  explicit TDockSplitter(TkboDockSite* site);
  static constexpr int Thickness = 6;
  // Whether Pos lies on the grip: 40 pixels centred along the bar.
  bool OnGrip(const QPoint& pos) const;
  // Collapses an open site, remembering its extent, or opens a collapsed one.
  void Toggle();
  bool Dragging() const { return FDragging; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TkboDockSite* FSite;
  bool FDragging = false;
  QPoint FPressPos;
  int FPressExtent = 0;
};
