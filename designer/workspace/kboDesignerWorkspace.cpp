#include "designer/workspace/kboDesignerWorkspace.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include "designer/workspace/kboInplaceMemo.h"
#include "designer/workspace/kboWorkspaceAccessible.h"
#include "designer/workspace/kboWorkspacePaint.h"
#include "model/util/kboErrorGuard.h"
#include "platform/ui/kboDialogs.h"

TMarginsPanel::TMarginsPanel(QWidget* parent, TkboDesignerWorkspace* workspace)
    : QWidget(parent), FWorkspace(workspace) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Moves in the margins go on to the workspace without a button held, and
  // Qt delivers those only to a widget that tracks the mouse.
  setMouseTracking(true);
}

// The sheet with a shadowed outline and the printable area dotted; edges as
// the workspace draws them, right and bottom pixels of a rectangle excluded.
void TMarginsPanel::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const TkboWorkspaceModel& m = FWorkspace->Model();
  p.fillRect(event->rect(), ToQColor(m.Color()));
  const int wd = width(), ht = height();
  if (wd < 2 || ht < 2) return;
  p.setPen(QColor(0x50, 0x50, 0x50));
  p.drawRect(0, 0, wd - 2, ht - 2);
  p.drawLine(1, ht - 1, wd - 2, ht - 1);
  p.drawLine(wd - 1, ht - 1, wd - 1, 1);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawPoint(0, ht - 1);
  p.drawPoint(wd - 1, 0);
  const TkboPageMargins& margins = m.Margins();
  const auto scaled = [&m](int v) { return m.ToPixel(v); };
  const int l = scaled(margins.Left), t = scaled(margins.Top);
  const int r = wd - scaled(margins.Right) + 1, b = ht - scaled(margins.Bottom) + 1;
  QPen dots(QColor(0xC0, 0xC0, 0xC0), 0);
  dots.setDashPattern({1, 1});
  p.setPen(dots);
  p.drawPolygon(QPolygon({QPoint(l - 1, t - 1), QPoint(l - 1, b), QPoint(r, b), QPoint(r, t - 1)}));
}

TkboDesignerWorkspace::TkboDesignerWorkspace(QWidget* parent, kbo::WeakList<TkboComponent>& objects,
                                             kbo::WeakList<TkboComponent>& selectedObjects)
    : TkboDesignerWorkspace(parent, std::make_unique<TkboWorkspaceModel>(objects, selectedObjects)) {}

TkboDesignerWorkspace::TkboDesignerWorkspace(QWidget* parent, std::unique_ptr<TkboWorkspaceModel> model)
    : QWidget(parent), FModel(std::move(model)) {
  kboInstallWorkspaceAccessible();
  // Every pixel comes from the off-screen image: no erasing, no flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FMarginsPanel = new TMarginsPanel(parent, this);
  FMarginsPanel->stackUnder(this);
  TkboWorkspaceModel& m = *FModel;
  m.Repaint = [this] {
    update();
    if (FMarginsPanel) FMarginsPanel->update();
  };
  m.UpdateControl = [this] { repaint(); };
  m.GeometryChanged = [this] { ApplyGeometry(); };
  m.ColorChanged = [this] {
    if (FMarginsPanel) FMarginsPanel->update();
  };
  m.SetCursor = [this](TCursor cursor) { setCursor(kboScreenCursor(cursor)); };
  m.BringToFront = [this] { raise(); };
  // An error box during a paint would cause the next paint: report later.
  m.ReportDrawError = [this](const QString& text) {
    QTimer::singleShot(0, this, [text] { Dialogs().MessageBox(text, QString(), MB_OK | MB_ICONERROR); });
  };
  SetUpMouse();
  SetUpKeyboard();
  kboInstallInplaceEditor(this);
}

TkboDesignerWorkspace::~TkboDesignerWorkspace() { delete FMarginsPanel.data(); }

void TkboDesignerWorkspace::SetParent(QWidget* parent) {
  if (FMarginsPanel) FMarginsPanel->setParent(parent);
  setParent(parent);
  if (FMarginsPanel) {
    FMarginsPanel->show();
    FMarginsPanel->stackUnder(this);
  }
  ApplyGeometry();
}

void TkboDesignerWorkspace::ApplyGeometry() {
  if (!FModel->HasPaper()) return;
  if (FMarginsPanel) FMarginsPanel->setGeometry(FModel->PanelRect());
  // A scroll box that holds the workspace itself places it by its scroll
  // bars: a place of our own would last only until the next scroll, and the
  // page would jump at every re-layout.
  const QScrollArea* box = ScrollBox();
  if (box && box->widget() == this)
    resize(FModel->WorkspaceRect().size());
  else
    setGeometry(FModel->WorkspaceRect());
  update();
}

void TkboDesignerWorkspace::paintEvent(QPaintEvent* event) {
  kboGuarded([&] {
    const QImage image = NewPainter(event->rect())->Paint();
    QPainter(this).drawImage(event->rect().topLeft(), image);
  });
}

std::unique_ptr<TkboWorkspacePainter> TkboDesignerWorkspace::NewPainter(const QRect& area) {
  return std::make_unique<TkboWorkspacePainter>(*FModel, area, size());
}

void TkboDesignerWorkspace::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  kboGuarded([&] {
    if (FModel->OnMoved) FModel->OnMoved();
  });
}

void TkboDesignerWorkspace::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // The base of a double click comes here too: the click before it was
  // pressed already.
  if (event->type() == QEvent::MouseButtonPress) ForwardMouse(event);
}

void TkboDesignerWorkspace::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  ForwardMouse(event);
}

void TkboDesignerWorkspace::mouseDoubleClickEvent(QMouseEvent* event) {
  if (FModel->Locked()) return;
  QWidget::mouseDoubleClickEvent(event);
  kboGuarded([&] {
    FModel->DblClick();
    FModel->MouseButtonDown = false;
  });
}
