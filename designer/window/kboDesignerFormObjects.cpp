// The object tool bar and the tool, object and wizard buttons.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>

#include "designer/format/kboSampleFormat.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboObjectsToolbar.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/bases/kboCustomWizard.h"
#include "model/data/kboDialogComponent.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboPicture.h"
#include "ui_kboDesignerForm.h"

namespace {

// Turns the registries of objects and wizards into buttons, and a click on an object button into a
// pending insertion in the workspace model. A click first sets the tool and clears the old
// insertion, then passes on the class with a size; the model later calls back through OnInsert to
// have the object made. A button for a whole category opens a menu instead, whose entries return
// to the same handler with their own registry index. The exclusive button group is the shared
// state: the current tool is read from whichever button is checked.
const char* const FixedButtons[] = {"SelectToolB", "HandToolB",   "ZoomToolB",
                                    "TextToolB",   "FormatToolB", "ObjectBandB"};
// Runs in parallel with the names above and the captions below, so the three must keep the same
// order and length: index 1 is HandToolB, image 27, caption 2373.
const int FixedImages[] = {0, 27, 28, 29, 30, 1};
// Their hints: "Select Tool" … "Insert Band".
const int FixedCaptions[] = {2372, 2373, 2374, 2375, 2376, 2377};
// The designer glyph of a tool-bar wizard that brings no picture.
constexpr int WizardGlyph = 86;

// For an object button this is its index in the object registry. An action without data reads as
// 0.
int Tag(const QAction* action) { return action->data().toInt(); }

// The bitmap of a registry entry goes into the image list once.
void AddButtonImage(TBitmap* bitmap, int& imageIndex, TImageList& list,
                    void (TkboResources::*add)(const QImage&, bool)) {
  // An index of -1 means no image assigned yet; any other value is kept, so building the bar again
  // does not add the picture twice.
  if (!bitmap || imageIndex != -1) return;
  // Taken before the picture is appended: with 31 images in the list, the new one gets index 31.
  imageIndex = list.Count();
  (kboResources().*add)(bitmap->Image(), false);
}

// A description is an instance's: a probe without owner gives it, a
// failing constructor leaves the class name.
template <class T, class Make>
QString Description(const kbo::ClassInfo& cls, Make make) {
  try {
    kbo::Owned<T> probe(make());
    if (probe) return probe->GetDescription();
  } catch (const std::exception&) {
  }
  // Reached both when the constructor throws and when it yields no object.
  return cls.Name();
}

// The entry's own hint wins. An entry without a class stands for a category and shows its name;
// otherwise the class is asked for its description.
QString ItemHint(const TkboObjectItem& item) {
  if (!item.ButtonHint.isEmpty()) return kboResources().Get(item.ButtonHint);
  if (!item.ClassRef) return item.CategoryName;
  return Description<TkboComponent>(*item.ClassRef,
                                    [&] { return kbo::As<TkboComponent>(item.ClassRef->Create(nullptr)); });
}

}  // namespace

void TkboDesignerForm::CreateInsertionControls() {
  CreateObjectsToolbar();
  CreateWizardButtons();
  CreateBandsPopup();
  FObjectsPopup = new QMenu(FMainWindow);
  FObjectsPopup->setObjectName(QStringLiteral("ObjectsPopup"));
  TDesignerWorkspaceModel& model = static_cast<TDesignerWorkspace*>(FWorkspace)->Model();
  // The callbacks hold this window, so the model must not call them once the window is gone.
  model.OnInsert = [this] { DoInsert(); };
  model.OnEdit = [this] { DoEdit(); };
  model.DefaultObjectSize = [this] { return GetDefaultObjectSize(); };
  // Read at the time of the call, so the data tree may be created or replaced after this point.
  model.DataTree = [this] { return FDataTree; };
  model.ApplySampleFormat = [this](TkboCustomMemoView* memo) { SampleFormat()->ApplyTo(memo); };
  model.SetShowGuides(FCore->Settings().ShowGuides);
  model.DropFields = FCore->Settings().DropFields;
}

// The action joins the group but is not on the bar yet; the caller adds all buttons together. Its
// parent has to be the tool bar, because ObjectButton searches by name among the bar's direct
// children.
QAction* TkboDesignerForm::AddObjectButton(int imageIndex, const QString& hint, int tag) {
  auto* action = new QAction(FUi->ObjectsTB1);
  action->setCheckable(true);
  action->setIcon(QIcon(kboResources().ObjectButtonImages().Pixmap(imageIndex)));
  action->setToolTip(hint);
  action->setText(hint);
  action->setData(tag);
  FObjectsGroup->addAction(action);
  return action;
}

void TkboDesignerForm::CreateObjectsToolbar() {
  TkboObjectCollection& objects = kboObjects();
  TImageList& images = kboResources().ObjectButtonImages();
  FObjectsGroup = new QActionGroup(FUi->ObjectsTB1);
  FObjectsGroup->setExclusive(true);
  // The pictures must be in the list before the buttons are made, as each button fetches its
  // pixmap at once. Running backwards gives the last registry entry the lowest new index.
  for (int i = objects.Count() - 1; i >= 0; --i)
    AddButtonImage(objects.Items(i)->ButtonBitmap, objects.Items(i)->ImageIndex, images,
                   &TkboResources::SetObjectButtonImages);
  QList<QAction*> buttons;
  for (int i = 0; i < 6; ++i) {
    QAction* button = AddObjectButton(FixedImages[i], kboGet(FixedCaptions[i]), kboFixedButtonTag);
    button->setObjectName(QString::fromLatin1(FixedButtons[i]));
    button->setProperty("CaptionKey", FixedCaptions[i]);
    buttons << button;
    if (i < 5)
      connect(button, &QAction::triggered, this, kboGuardedSlot([this] { SelectToolBClick(); }));
    else
      connect(button, &QAction::triggered, this, kboGuardedSlot([this] { ObjectBandBClick(); }));
  }
  // Checking by code emits no triggered signal, so no handler runs while the bar is being built.
  buttons.first()->setChecked(true);
  for (const int tag : kboObjectButtonTags()) {
    // Gets no object name, which is how ObjectButton(int) tells it from the fixed buttons.
    QAction* button = AddObjectButton(objects.Items(tag)->ImageIndex, ItemHint(*objects.Items(tag)), tag);
    connect(button, &QAction::triggered, this,
            kboGuardedSlot([this, button] { ObjectsButtonClick(button); }));
    buttons << button;
  }
  FUi->ObjectsTB1->addActions(buttons);
}

// Gives null when there is no such button, so callers test the result.
QAction* TkboDesignerForm::ObjectButton(const QString& name) const {
  return FUi->ObjectsTB1->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

QAction* TkboDesignerForm::ObjectButton(int tag) const {
  for (QAction* action : FUi->ObjectsTB1->actions())
    if (Tag(action) == tag && action->objectName().isEmpty()) return action;
  return nullptr;
}

void TkboDesignerForm::UpdateObjectsToolbar() {
  // The group does not exist until CreateObjectsToolbar has run.
  if (!FObjectsGroup) return;
  // Done before buttons are hidden, so that none of them stays checked, with its insertion
  // pending, on a page that does not offer it.
  PressSelectTool();
  const TkboToolbarPage kind = kboToolbarPage(Page());
  QAction* select = ObjectButton(QStringLiteral("SelectToolB"));
  for (QAction* button : FUi->ObjectsTB1->actions())
    if (button != select && FObjectsGroup->actions().contains(button))
      button->setVisible(kboObjectButtonVisible(kind, Tag(button)));
  // A prepared page takes no new bands.
  if (QAction* bands = ObjectButton(QStringLiteral("ObjectBandB"))) bands->setEnabled(!IsPreviewDesigner());
}

// Each button keeps only its index in the registry, and the wizard is created anew at each click,
// so the registry must not be reordered while the buttons exist.
void TkboDesignerForm::CreateWizardButtons() {
  TkboWizardCollection& wizards = kboWizards();
  TImageList& images = kboResources().DesignButtonImages();
  for (int i = 0; i < wizards.Count(); ++i) {
    TkboWizardItem* item = wizards.Items(i);
    if (!item->IsToolbarWizard) continue;
    if (item->ButtonBitmap && item->ButtonImageIndex == -1) {
      item->ButtonImageIndex = images.Count();
      kboResources().SetDesignButtonImages(item->ButtonBitmap->Image(), false);
    }
    // Each wizard is constructed once here just to read its description and then freed, so its
    // constructor should have no lasting effects.
    const QString hint = Description<TkboCustomWizard>(
        *item->ClassRef, [&] { return TkboCustomWizard::Create(*item->ClassRef, this); });
    // A wizard without a picture of its own shows the wizard glyph.
    const int glyph = item->ButtonImageIndex >= 0 ? item->ButtonImageIndex : WizardGlyph;
    QAction* button = FUi->ExtraToolsTB->addAction(hint);
    kboResources().SetGlyph(button, glyph);
    button->setToolTip(hint);
    button->setData(i);
    connect(button, &QAction::triggered, this, kboGuardedSlot([this, i] { WizardButtonClick(i); }));
  }
}

void TkboDesignerForm::WizardButtonClick(int tag) {
  if (tag < 0 || tag >= kboWizards().Count()) return;
  kbo::Owned<TkboCustomWizard> wizard(TkboCustomWizard::Create(*kboWizards().Items(tag)->ClassRef, this));
  // A wizard that is cancelled or reports no success leaves the modified state as it was.
  if (wizard && wizard->Execute()) SetModified(true);
}

TkboPoint TkboDesignerForm::GetDefaultObjectSize() const { return kboDefaultObjectSize(FCore->Units()); }

void TkboDesignerForm::PressSelectTool() {
  if (QAction* select = ObjectButton(QStringLiteral("SelectToolB"))) select->setChecked(true);
  // Checking the button by code does not trigger it, so the handler is called directly to bring
  // the model into line.
  SelectToolBClick();
}

void TkboDesignerForm::SelectToolBClick() {
  if (!FWorkspace) return;
  TDesignerWorkspaceModel& model = static_cast<TDesignerWorkspace*>(FWorkspace)->Model();
  const auto down = [this](const char* name) {
    const QAction* button = ObjectButton(QString::fromLatin1(name));
    return button && button->isChecked();
  };
  // Stays so when an object or band button is checked: placing an object works with the select
  // tool.
  TkboDesignTool tool = dtSelect;
  if (down("HandToolB"))
    tool = dtHand;
  else if (down("ZoomToolB"))
    tool = dtZoom;
  else if (down("TextToolB"))
    tool = dtText;
  else if (down("FormatToolB"))
    tool = dtFormat;
  model.SetTool(tool);
  // Drops any pending object, so a new insertion has to be set after this call, not before.
  model.SetInsertion(nullptr, 0, 0, 0);
}

void TkboDesignerForm::ObjectsButtonClick(QAction* sender) {
  // Must come first, because it clears the insertion that is set further down.
  SelectToolBClick();
  TkboPage* page = Page();
  const int tag = Tag(sender);
  if (!page || tag < 0 || tag >= kboObjects().Count()) return;
  const TkboObjectItem& item = *kboObjects().Items(tag);
  if (item.ClassRef) {
    // The probe leaves nothing: freed at once, before it could be named or
    // registered anywhere; a failing constructor ends the command.
    TkboPoint size{0, 0};
    try {
      kbo::Owned<TkboComponent> probe(kbo::As<TkboComponent>(item.ClassRef->Create(page)));
      if (!probe) return;
      size = {probe->Width(), probe->Height()};
    } catch (const std::exception&) {
      return;
    }
    // Only when both sides are zero; a class with a width but no height keeps its own size.
    if (size.X == 0 && size.Y == 0) size = GetDefaultObjectSize();
    static_cast<TDesignerWorkspace*>(FWorkspace)
        ->Model()
        .SetInsertion(item.ClassRef, item.Flags, size.X, size.Y);
    return;
  }
  // Deletes the entries of the last popup. An entry of this menu has a class and has returned
  // above, so it cannot delete itself here while its own click is running.
  FObjectsPopup->clear();
  const bool dotMatrix = kbo::As<TkboDMPPage>(page) != nullptr;
  for (int i = 0; i < kboObjects().Count(); ++i) {
    const TkboObjectItem& entry = *kboObjects().Items(i);
    // Leaves out the category entries themselves, this button's included, and the objects of other
    // categories.
    if (!entry.ClassRef || entry.CategoryName != item.CategoryName) continue;
    const QString name = entry.ClassRef->Name();
    // On a dot-matrix page just the two cross views and the dialog components remain.
    if (dotMatrix && name != QLatin1String("TkboCrossView") && name != QLatin1String("TkboDBCrossView") &&
        !entry.ClassRef->InheritsFrom(TkboDialogComponent::StaticClassInfo()))
      continue;
    QAction* menuItem = FObjectsPopup->addAction(
        QIcon(kboResources().ObjectButtonImages().Pixmap(entry.ImageIndex)), ItemHint(entry));
    // The entry's own index leads the second pass through this method into the branch with a
    // class.
    menuItem->setData(i);
    connect(menuItem, &QAction::triggered, this,
            kboGuardedSlot([this, menuItem] { ObjectsButtonClick(menuItem); }));
  }
  const QWidget* button = FUi->ObjectsTB1->widgetForAction(sender);
  // The menu opens at the button's top right corner, or at the mouse when the bar shows no widget
  // for the action.
  const QPoint at = button ? button->mapToGlobal(QPoint(button->width(), 0)) : QCursor::pos();
  FObjectsPopup->popup(at);
}
