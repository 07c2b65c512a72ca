/*
 * Presents the workspace to screen readers as a canvas whose children are the report objects,
 * followed by its real child widgets. Qt reaches it through the installed factory, which makes one
 * interface for each workspace. That interface makes object interfaces on demand and keeps their
 * ids, so a repeated question gets the same interface. The list of shown objects is read anew for
 * each question, so indexes follow the page as it is edited.
 */
#include "designer/workspace/kboWorkspaceAccessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include "designer/workspace/kboDesignerWorkspace.h"
#include "model/kernel/kboComponent.h"

namespace {

// The report objects shown, in drawing order.
QList<TkboComponent*> ShownObjects(TkboDesignerWorkspace* workspace) {
  QList<TkboComponent*> result;
  if (!workspace) return result;
  for (TkboComponent* c : workspace->Model().Objects())
    if (kbo::As<TkboReportComponent>(c)) result << c;
  return result;
}

class ObjectAccessible : public QAccessibleInterface {
 public:
  ObjectAccessible(TkboDesignerWorkspace* workspace, TkboComponent* obj)
      : FWorkspace(workspace), FObject(obj) {}

  // True only while the workspace exists and its model still lists the object. The methods below
  // that read the object ask this first, since either may go while the interface is held.
  bool isValid() const override {
    return FWorkspace && FWorkspace->Model().Objects().contains(FObject.get());
  }
  // A report object is presented without a QObject, so its interface must be registered and
  // deleted by hand, as WorkspaceAccessible does.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FWorkspace ? FWorkspace->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FWorkspace); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) return FObject->Name();
    if (t == QAccessible::Description) return FObject->ClassName();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const TkboWorkspaceModel& m = FWorkspace->Model();
    const auto px = [&m](double v) { return m.ToPixel(v); };
    const QPoint topLeft(px(FObject->AbsLeft()), px(FObject->AbsTop()));
    // The far corner is converted as an edge, not as a scaled size, so that touching objects meet
    // at the same pixel.
    const QPoint bottomRight(px(FObject->AbsLeft() + FObject->Width()),
                             px(FObject->AbsTop() + FObject->Height()));
    // QRect includes its bottom-right corner, hence the one pixel off: edges at 10 and 30 give 10
    // to 29, a width of 20.
    return QRect(FWorkspace->mapToGlobal(topLeft), FWorkspace->mapToGlobal(bottomRight) - QPoint(1, 1));
  }
  QAccessible::Role role() const override { return QAccessible::Graphic; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.selectable = true;
    s.selected = isValid() && FWorkspace->Model().SelectedObjects().contains(FObject.get());
    return s;
  }

  TkboComponent* Object() const { return FObject.get(); }

 private:
  QPointer<TkboDesignerWorkspace> FWorkspace;
  // The screen reader keeps the interface as long as it likes; an edit or a
  // script run may free the object meanwhile.
  kbo::Weak<TkboComponent> FObject;
};

class WorkspaceAccessible : public QAccessibleWidget {
 public:
  explicit WorkspaceAccessible(TkboDesignerWorkspace* w) : QAccessibleWidget(w, QAccessible::Canvas) {}
  ~WorkspaceAccessible() override {
    // Qt's registry owns the registered interfaces, and no QObject's end would remove them, so
    // they are deleted here by id.
    for (const QAccessible::Id id : std::as_const(FChildren)) QAccessible::deleteAccessibleInterface(id);
  }

  // The report objects first, then the widgets on top of them (the inplace
  // editor).
  int childCount() const override { return ObjectCount() + QAccessibleWidget::childCount(); }
  QAccessibleInterface* child(int index) const override {
    const QList<TkboComponent*> shown = ShownObjects(Workspace());
    // With three objects shown, index 3 is the first widget and index 4 the second.
    if (index >= shown.size()) return QAccessibleWidget::child(index - int(shown.size()));
    if (index < 0) return nullptr;
    TkboComponent* obj = shown.at(index);
    // A freed object's entry may meet a new object at its address.
    if (const auto it = FChildren.constFind(obj); it != FChildren.cend()) {
      // The cast holds because the hash takes only ids of interfaces made below.
      auto* known = static_cast<ObjectAccessible*>(QAccessible::accessibleInterface(*it));
      // The kept interface refers weakly to its object, so after a free it no longer matches, even
      // if the address is the same.
      if (known && known->Object() == obj) return known;
      QAccessible::deleteAccessibleInterface(*it);
      FChildren.erase(it);
    }
    QAccessibleInterface* iface = new ObjectAccessible(Workspace(), obj);
    FChildren.insert(obj, QAccessible::registerAccessibleInterface(iface));
    return iface;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // An interface whose object is no longer shown is not found and gives -1.
    if (const auto* c = dynamic_cast<const ObjectAccessible*>(child))
      return int(ShownObjects(Workspace()).indexOf(c->Object()));
    const int widget = QAccessibleWidget::indexOfChild(child);
    return widget < 0 ? -1 : ObjectCount() + widget;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Widgets lie over the page; of the objects, the last drawn is on top.
    for (int i = childCount() - 1; i >= 0; --i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }

 private:
  TkboDesignerWorkspace* Workspace() const { return static_cast<TkboDesignerWorkspace*>(widget()); }
  int ObjectCount() const { return int(ShownObjects(Workspace()).size()); }
  // Keyed by address, which is only compared and never followed; mutable because child() fills it
  // while const.
  mutable QHash<TkboComponent*, QAccessible::Id> FChildren;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  // Null for other objects lets Qt go on to its other factories.
  if (auto* w = dynamic_cast<TkboDesignerWorkspace*>(object)) return new WorkspaceAccessible(w);
  return nullptr;
}

}  // namespace

void kboInstallWorkspaceAccessible() {
  // The static's initializer runs once, so further calls install nothing more.
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}
