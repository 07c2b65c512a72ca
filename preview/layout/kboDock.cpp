#include "preview/layout/kboDock.h"

#include <QCryptographicHash>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <QToolBar>

#include "model/bases/kboCustomDesigner.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/layout/kboDockLayoutCheck.h"
#include "preview/layout/kboDockSite.h"

namespace {

const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kVisible = QStringLiteral("Visible");
const QString kDock = QStringLiteral("Dock5");

const QString kLayoutData = QStringLiteral("Data");
const QString kLayoutCheck = QStringLiteral("DataCheck");

// The sum a layout is saved with: only a layout whose sum shows it unchanged
// since the program wrote it, and whose bytes pass the check of the format,
// is restored.
QString DockLayoutCheck(const QByteArray& layout) {
  return QString::fromLatin1(QCryptographicHash::hash(layout, QCryptographicHash::Sha256).toHex().toUpper());
}

void WriteBounds(TCustomIniFile& ini, const QString& section, const QRect& r) {
  ini.WriteInteger(section, kLeft, r.left());
  ini.WriteInteger(section, kTop, r.top());
  ini.WriteInteger(section, kWidth, r.width());
  ini.WriteInteger(section, kHeight, r.height());
}

// The bounds saved in Section, Current's where a value is missing and
// Current's size where a saved one is no size.
QRect ReadBounds(const TCustomIniFile& ini, const QString& section, const QRect& current) {
  // Far beyond any screen, yet a rectangle whose edges stay integers.
  constexpr int most = 1 << 24;
  int width = ini.ReadInteger(section, kWidth, current.width());
  int height = ini.ReadInteger(section, kHeight, current.height());
  if (width <= 0) width = current.width();
  if (height <= 0) height = current.height();
  return QRect(qBound(-most, ini.ReadInteger(section, kLeft, current.left()), most),
               qBound(-most, ini.ReadInteger(section, kTop, current.top()), most), qMin(width, most),
               qMin(height, most));
}

// A window's bounds are those of its inside, never of its frame: a window
// made but not yet shown has no frame yet (the window manager adds it when
// it maps the window), so a place by the frame would be taken for the inside
// then, and each opening would move it by the frame.
QRect WindowBounds(const QWidget& window) {
  return window.isWindow() && window.isMaximized() ? window.normalGeometry() : window.geometry();
}

void PlaceWindow(QWidget& window, const QRect& bounds) {
  if (!window.isWindow()) {
    window.setGeometry(bounds);
    return;
  }
  // Fitted at the size the window will take: no smaller than its least.
  const QSize size = bounds.size().expandedTo(window.minimumSizeHint()).expandedTo(window.minimumSize());
  const QRect fitted = kboFitToScreens(QRect(bounds.topLeft(), size), kboAvailableScreens());
  window.setGeometry(fitted);
}

}  // namespace

QList<QRect> kboAvailableScreens() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}

QRect kboFitToScreens(const QRect& rect, const QList<QRect>& screens) {
  if (screens.isEmpty()) return rect;
  QRect area = screens.first();
  qint64 best = 0;
  for (const QRect& s : screens) {
    const QRect common = s.intersected(rect);
    const qint64 overlap = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
    if (overlap > best) {
      best = overlap;
      area = s;
    }
  }
  const int width = qBound(1, rect.width(), area.width());
  const int height = qBound(1, rect.height(), area.height());
  // In 64 bits: a saved position may lie anywhere an integer reaches.
  const auto fit = [](qint64 pos, int size, int start, int extent) {
    return int(qBound(qint64(start), pos, qint64(start) + extent - size));
  };
  return QRect(fit(rect.left(), width, area.left(), area.width()),
               fit(rect.top(), height, area.top(), area.height()), width, height);
}

QString kboFormClassName(const QWidget& form) {
  return form.objectName().isEmpty() ? QString::fromLatin1(form.metaObject()->className())
                                     : form.objectName();
}

void kboSaveFormState(TCustomIniFile& ini, const QWidget& form) {
  kboSaveFormState(ini, form, kboFormClassName(form));
}

void kboSaveFormState(TCustomIniFile& ini, const QWidget& form, const QString& className) {
  const QString section = QStringLiteral("Form5.") + className;
  const auto update = kbo::UpdateScope(ini);
  // A maximized window keeps the bounds it opens with again.
  WriteBounds(ini, section, WindowBounds(form));
  ini.WriteBool(section, QStringLiteral("Maximized"), form.isMaximized());
  // Its own wish: a tool window on a page not shown now is no hidden one.
  ini.WriteBool(section, kVisible, !form.isHidden());
  const auto* site = qobject_cast<const TkboDockSite*>(form.parentWidget());
  ini.WriteString(section, kDock, site ? site->objectName() : QString());
}

void kboRestoreFormState(TCustomIniFile& ini, QWidget& form) {
  kboRestoreFormState(ini, form, kboFormClassName(form));
}

void kboRestoreFormState(TCustomIniFile& ini, QWidget& form, const QString& className) {
  const QString section = QStringLiteral("Form5.") + className;
  if (!qobject_cast<QMdiSubWindow*>(form.parentWidget())) {
    // Missing, the state stays as it is.
    if (ini.ReadBool(section, QStringLiteral("Maximized"), form.isMaximized())) {
      form.setWindowState(form.windowState() | Qt::WindowMaximized);
    } else {
      form.setWindowState(form.windowState() & ~Qt::WindowMaximized);
      // Never placed yet: where the window system or its parent puts it.
      if (ini.ValueExists(section, kLeft) || ini.ValueExists(section, kWidth))
        PlaceWindow(form, ReadBounds(ini, section, WindowBounds(form)));
    }
  }
  // A name of no site, or of something else, leaves the form where it is.
  const QString siteName = ini.ReadString(section, kDock, QString());
  auto* dock = qobject_cast<QDockWidget*>(&form);
  if (dock && !siteName.isEmpty() && form.window())
    if (auto* site = form.window()->findChild<TkboDockSite*>(siteName)) site->Dock(dock);
  if (!dynamic_cast<TkboCustomDesigner*>(&form)) form.setVisible(ini.ReadBool(section, kVisible, true));
}

void kboSaveToolbarState(TCustomIniFile& ini, const QWidget& toolbar) {
  const QString section = QStringLiteral("ToolBar5.") + toolbar.objectName();
  const auto update = kbo::UpdateScope(ini);
  const auto* bar = qobject_cast<const QToolBar*>(&toolbar);
  ini.WriteBool(section, QStringLiteral("Float"), bar && bar->isFloating());
  ini.WriteBool(section, kVisible, toolbar.isVisible());
  WriteBounds(ini, section, WindowBounds(toolbar));
  if (const auto* main = qobject_cast<const QMainWindow*>(toolbar.parentWidget()); main && bar)
    ini.WriteString(section, kDock, main->objectName());
}

void kboRestoreToolbarState(TCustomIniFile& ini, QWidget& toolbar) {
  const QString section = QStringLiteral("ToolBar5.") + toolbar.objectName();
  const QRect bounds = ReadBounds(ini, section, WindowBounds(toolbar));
  // In a main window, or floating from one, the main window's layout places it.
  if (!qobject_cast<QToolBar*>(&toolbar) && !toolbar.isWindow()) PlaceWindow(toolbar, bounds);
  toolbar.setVisible(ini.ReadBool(section, kVisible, true));
}

void kboSaveDockSiteState(TCustomIniFile& ini, const QMainWindow& site) {
  const QString section = QStringLiteral("Dock5.") + site.objectName();
  const auto update = kbo::UpdateScope(ini);
  const QByteArray layout = site.saveState();
  ini.WriteBinary(section, kLayoutData, layout);
  ini.WriteString(section, kLayoutCheck, DockLayoutCheck(layout));
  ini.WriteInteger(section, kWidth, site.width());
  ini.WriteInteger(section, kHeight, site.height());
  const auto* dockSite = qobject_cast<const TkboDockSite*>(&site);
  ini.WriteInteger(section, QStringLiteral("Size"), dockSite ? dockSite->Size : 100);
}

void kboRestoreDockSiteState(TCustomIniFile& ini, QMainWindow& site) {
  const QString section = QStringLiteral("Dock5.") + site.objectName();
  const QString data = ini.ReadString(section, kLayoutData, QString());
  // Longer than any layout: not read at all. Not hex, changed since it was
  // written, or a layout Qt does not know: the docks stay as they are.
  if (!data.isEmpty() && data.size() <= 2 * kboMaxDockLayoutBytes) {
    const QByteArray layout = ini.ReadBinary(section, kLayoutData);
    if (!layout.isEmpty() && ini.ReadString(section, kLayoutCheck, QString()) == DockLayoutCheck(layout) &&
        kboDockLayoutFits(layout, site))
      site.restoreState(layout);
  }
  auto* dockSite = qobject_cast<TkboDockSite*>(&site);
  if (dockSite) {
    const int size = ini.ReadInteger(section, QStringLiteral("Size"), 100);
    dockSite->Size = size > 0 ? size : 100;
  }
  const QRect bounds = ReadBounds(ini, section, WindowBounds(site));
  if (site.isWindow()) {
    PlaceWindow(site, bounds);
    return;
  }
  // Inside a form no larger than the form.
  const QSize room = site.parentWidget() ? site.parentWidget()->size() : bounds.size();
  const int width = qMin(bounds.width(), qMax(room.width(), 1));
  const int height = qMin(bounds.height(), qMax(room.height(), 1));
  if (!dockSite) {
    site.resize(width, height);
    return;
  }
  const int extent = dockSite->Vertical() ? width : height;
  dockSite->SetExtent(extent);
  // The form's other widgets keep their least room: a site that would push
  // its form past its size gives way by as much.
  if (const QLayout* layout = site.parentWidget() ? site.parentWidget()->layout() : nullptr) {
    const QSize least = layout->minimumSize();
    const int over = dockSite->Vertical() ? least.width() - room.width() : least.height() - room.height();
    if (over > 0) dockSite->SetExtent(extent - over);
  }
}
