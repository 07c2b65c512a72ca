// The object tool bar and its tool, object and wizard buttons; objects the
// workspace placed are made here, a double click edits one; the band menu,
// band insertion and the child band between a band and its child.
#include "designer/window/kboInsertCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <cmath>
#include <utility>

#include "designer/core/kboDesignerCore.h"
#include "designer/format/kboSampleFormat.h"
#include "designer/options/kboDesigner.h"
#include "designer/window/kboActionTable.h"
#include "designer/window/kboCommandWiring.h"
#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerViews.h"
#include "designer/window/kboDisplayCommands.h"
#include "designer/window/kboObjectsToolbar.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboCustomWizard.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDialogComponent.h"
#include "model/objects/kboLineView.h"
#include "model/objects/kboMemoView.h"
#include "model/propedit/kboPropertyEditor.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "platform/graphics/kboPicture.h"
#include "ui_kboDesignerForm.h"

namespace {

const struct {
  TkboCommandId Id;
  const char* Name;
} FixedButtons[] = {{cmSelectTool, "SelectToolB"}, {cmHandTool, "HandToolB"},
                    {cmZoomTool, "ZoomToolB"},     {cmTextTool, "TextToolB"},
                    {cmFormatTool, "FormatToolB"}, {cmObjectBand, "ObjectBandB"}};
const int FixedImages[] = {0, 27, 28, 29, 30, 1};
// Their hints: "Select Tool" … "Insert Band".
const int FixedCaptions[] = {2372, 2373, 2374, 2375, 2376, 2377};
// The designer glyph of a tool-bar wizard that brings no picture.
constexpr int WizardGlyph = 86;

int Tag(const QAction* action) { return action->data().toInt(); }

// The bitmap of a registry entry goes into the image list once.
void AddButtonImage(TBitmap* bitmap, int& imageIndex, TImageList& list,
                    void (TkboResources::*add)(const QImage&, bool)) {
  if (!bitmap || imageIndex != -1) return;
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
  return cls.Name();
}

QString ItemHint(const TkboObjectItem& item) {
  if (!item.ButtonHint.isEmpty()) return kboResources().Get(item.ButtonHint);
  if (!item.ClassRef) return item.CategoryName;
  return Description<TkboComponent>(*item.ClassRef,
                                    [&] { return kbo::As<TkboComponent>(item.ClassRef->Create(nullptr)); });
}

// Left and top inside, right and bottom edges not beyond.
bool Contains(const TkboComponent* outer, const TkboComponent* inner) {
  const double l = outer->AbsLeft(), t = outer->AbsTop();
  const double il = inner->AbsLeft(), it = inner->AbsTop();
  return il >= l && it >= t && il + inner->Width() <= l + outer->Width() &&
         it + inner->Height() <= t + outer->Height();
}

// The new page takes the paper of the page the subreport was drawn on;
// orientation first, since it swaps the sizes.
void CopyPaper(TkboReportPage& to, const TkboReportPage& from) {
  to.SetOrientation(from.Orientation());
  to.SetSizeAndDimensions(from.PaperSize(), from.PaperWidth(), from.PaperHeight());
  to.LeftMargin = from.LeftMargin;
  to.RightMargin = from.RightMargin;
  to.TopMargin = from.TopMargin;
  to.BottomMargin = from.BottomMargin;
  to.Bin = from.Bin;
  to.BinOtherPages = from.BinOtherPages;
  to.SetColumns(from.Columns());
  to.ColumnWidth = from.ColumnWidth;
  to.SetColumnPositions(from.ColumnPositions());
  to.PrintOnPreviousPage = from.PrintOnPreviousPage;
  to.MirrorMargins = from.MirrorMargins;
  to.EndlessWidth = from.EndlessWidth;
  to.EndlessHeight = from.EndlessHeight;
  to.LargeDesignHeight = from.LargeDesignHeight;
  to.Duplex = from.Duplex;
}

struct TBandItem {
  const char* Name;
  int Tag;
};
const TBandItem BandItems[] = {
    {"ReportTitleMI", 0},    {"ReportSummaryMI", 1}, {"PageHeaderMI", 2},       {"PageFooterMI", 3},
    {"HeaderMI", 4},         {"FooterMI", 5},        {"MasterDataMI", 6},       {"DetailDataMI", 7},
    {"SubdetailDataMI", 8},  {"Data4levelMI", 9},    {"Data5levelMI", 10},      {"Data6levelMI", 11},
    {"GroupHeaderMI", 12},   {"GroupFooterMI", 13},  {"ChildMI", 14},           {"ColumnHeaderMI", 15},
    {"ColumnFooterMI", 16},  {"OverlayMI", 17},      {"HeaderMI1", 104},        {"FooterMI1", 105},
    {"MasterDataMI1", 106},  {"DetailDataMI1", 107}, {"SubdetailDataMI1", 108}, {"GroupHeaderMI1", 112},
    {"GroupFooterMI1", 113}, {"ChildMI1", 114},
};
// The caption of the first item; the vertical ones follow the submenu's.
constexpr int FirstCaption = 2429, VerticalCaption = 2447;
// The kinds a page holds once, by their tags.
const int OnePerPage[] = {0, 1, 2, 3, 15, 16};

}  // namespace

TkboInsertCommands::TkboInsertCommands(TkboDesignerCore& core, TkboDesignerViews& views)
    : FCore(core), FViews(views) {}

void TkboInsertCommands::CreateInsertionControls() {
  CreateObjectsToolbar();
  QObject::connect(&FCore, &TkboDesignerCore::PageChanged, FObjectsGroup, [this] { UpdateObjectsToolbar(); });
  CreateWizardButtons();
  CreateBandsPopup();
  FObjectsPopup = new QMenu(FViews.MainWindow());
  FObjectsPopup->setObjectName(QStringLiteral("ObjectsPopup"));
  ShowToolWhenClosed(FObjectsPopup);
  TDesignerWorkspaceModel& model = static_cast<TDesignerWorkspace*>(FViews.Workspace())->Model();
  model.OnInsert = [this] { DoInsert(); };
  model.OnEdit = [this] { DoEdit(); };
  model.OnCancelInsertion = [this] { PressSelectTool(); };
  model.DefaultObjectSize = [this] { return GetDefaultObjectSize(); };
  model.DataTree = [this] { return FViews.DataTree(); };
  model.ApplySampleFormat = [this](TkboCustomMemoView* memo) { FViews.SampleFormat()->ApplyTo(memo); };
}

QAction* TkboInsertCommands::AddObjectButton(int imageIndex, const QString& hint, int tag) {
  auto* action = new QAction(FViews.Form().ObjectsTB1);
  action->setCheckable(true);
  action->setIcon(QIcon(kboResources().ObjectButtonImages().Pixmap(imageIndex)));
  action->setToolTip(hint);
  action->setText(hint);
  action->setData(tag);
  FObjectsGroup->addAction(action);
  return action;
}

void TkboInsertCommands::CreateObjectsToolbar() {
  TkboObjectCollection& objects = kboObjects();
  TImageList& images = kboResources().ObjectButtonImages();
  FObjectsGroup = new QActionGroup(FViews.Form().ObjectsTB1);
  FObjectsGroup->setExclusive(true);
  for (int i = objects.Count() - 1; i >= 0; --i)
    AddButtonImage(objects.Items(i)->ButtonBitmap, objects.Items(i)->ImageIndex, images,
                   &TkboResources::SetObjectButtonImages);
  QList<QAction*> buttons;
  for (int i = 0; i < int(std::size(FixedButtons)); ++i) {
    QAction* button = AddObjectButton(FixedImages[i], kboGet(FixedCaptions[i]), kboFixedButtonTag);
    button->setObjectName(QString::fromLatin1(FixedButtons[i].Name));
    button->setProperty(kboCaptionKeyProperty, FixedCaptions[i]);
    button->setProperty(kboHintKeyProperty, FixedCaptions[i]);
    FViews.Commands().Actions().Add(FixedButtons[i].Id, button);
    buttons << button;
    if (FixedButtons[i].Id != cmObjectBand)
      kboOnTriggered(button, &FViews.Designer(), [this] { SelectToolBClick(); });
    else
      kboOnTriggered(button, &FViews.Designer(), [this] { ObjectBandBClick(); });
  }
  buttons.first()->setChecked(true);
  for (const int tag : kboObjectButtonTags()) {
    QAction* button = AddObjectButton(objects.Items(tag)->ImageIndex, ItemHint(*objects.Items(tag)), tag);
    kboOnTriggered(button, &FViews.Designer(), [this, button] { ObjectsButtonClick(button); });
    buttons << button;
  }
  FViews.Form().ObjectsTB1->addActions(buttons);
}

void TkboInsertCommands::LocalizeObjectButtons() {
  const auto show = [](QAction* button, const QString& hint) {
    button->setText(hint);
    button->setToolTip(hint);
  };
  if (!FObjectsGroup) return;
  const TkboObjectCollection& objects = kboObjects();
  for (QAction* button : FObjectsGroup->actions()) {
    const int tag = Tag(button);
    if (tag == kboFixedButtonTag || tag < 0 || tag >= objects.Count()) continue;
    show(button, ItemHint(*objects.Items(tag)));
  }
  for (QAction* button : FViews.Form().ExtraToolsTB->actions())
    if (const int index = button->data().toInt(); index >= 0 && index < kboWizards().Count())
      show(button, WizardHint(index));
}

QAction* TkboInsertCommands::ObjectButton(int tag) const {
  for (QAction* action : FViews.Form().ObjectsTB1->actions())
    if (Tag(action) == tag && action->objectName().isEmpty()) return action;
  return nullptr;
}

void TkboInsertCommands::UpdateObjectsToolbar() {
  if (!FObjectsGroup) return;
  PressSelectTool();
  const TkboToolbarPage kind = kboToolbarPage(FCore.Page());
  QAction* select = FViews.Commands().Action(cmSelectTool);
  for (QAction* button : FViews.Form().ObjectsTB1->actions())
    if (button != select && FObjectsGroup->actions().contains(button))
      button->setVisible(kboObjectButtonVisible(kind, Tag(button)));
  ShowDialogControlsHint(kind == TkboToolbarPage::Dialog);
  // A prepared page takes no new bands.
  if (QAction* bands = FViews.Commands().Action(cmObjectBand)) bands->setEnabled(!FCore.IsPreviewDesigner());
}

// The library registers no dialog controls: a dialog page whose bar would
// stay empty says so, rather than leaving the user guessing. The entry is
// the New Dialog glyph, greyed and as narrow as the other buttons, so that
// the bar keeps its width; its hint and accessible name say it in words.
void TkboInsertCommands::ShowDialogControlsHint(bool dialogPage) {
  bool controls = false;
  for (int i = 0; i < kboObjects().Count(); ++i) {
    const TkboClassRef cls = kboObjects().Items(i)->ClassRef;
    controls = controls || (cls && cls->InheritsFrom(TkboDialogControl::StaticClassInfo()));
  }
  const bool shown = dialogPage && !controls;
  if (!FDialogControlsHint && !shown) return;
  if (!FDialogControlsHint) {
    QToolBar& bar = *FViews.Form().ObjectsTB1;
    const QString text = QStringLiteral("No dialog controls");
    FDialogControlsHint = bar.addAction(text);
    FDialogControlsHint->setObjectName(QStringLiteral("NoDialogControlsHint"));
    if (const QAction* newDialog = FViews.Commands().Action(cmNewDialog))
      FDialogControlsHint->setIcon(newDialog->icon());
    FDialogControlsHint->setToolTip(
        text + QStringLiteral(": an application adds its own control classes (descendants of "
                              "TkboDialogControl) to the object registry for dialog pages"));
    FDialogControlsHint->setEnabled(false);
    if (QWidget* button = bar.widgetForAction(FDialogControlsHint)) button->setAccessibleName(text);
  }
  FDialogControlsHint->setVisible(shown);
}

void TkboInsertCommands::CreateWizardButtons() {
  TkboWizardCollection& wizards = kboWizards();
  TImageList& images = kboResources().DesignButtonImages();
  for (int i = 0; i < wizards.Count(); ++i) {
    TkboWizardItem* item = wizards.Items(i);
    if (!item->IsToolbarWizard) continue;
    if (item->ButtonBitmap && item->ButtonImageIndex == -1) {
      item->ButtonImageIndex = images.Count();
      kboResources().SetDesignButtonImages(item->ButtonBitmap->Image(), false);
    }
    const QString hint = WizardHint(i);
    // A wizard without a picture of its own shows the wizard glyph.
    const int glyph = item->ButtonImageIndex >= 0 ? item->ButtonImageIndex : WizardGlyph;
    QAction* button = FViews.Form().ExtraToolsTB->addAction(hint);
    kboResources().SetGlyph(button, glyph);
    button->setToolTip(hint);
    button->setData(i);
    kboOnTriggered(button, &FViews.Designer(), [this, i] { WizardButtonClick(i); });
  }
}

QString TkboInsertCommands::WizardHint(int index) const {
  const kbo::ClassInfo& cls = *kboWizards().Items(index)->ClassRef;
  return Description<TkboCustomWizard>(cls,
                                       [&] { return TkboCustomWizard::Create(cls, &FViews.Designer()); });
}

void TkboInsertCommands::WizardButtonClick(int tag) {
  if (tag < 0 || tag >= kboWizards().Count()) return;
  kbo::Owned<TkboCustomWizard> wizard(
      TkboCustomWizard::Create(*kboWizards().Items(tag)->ClassRef, &FViews.Designer()));
  if (wizard && wizard->Execute()) FCore.Modify();
}

TkboPoint TkboInsertCommands::GetDefaultObjectSize() const { return kboDefaultObjectSize(FCore.Units()); }

void TkboInsertCommands::PressSelectTool() {
  if (QAction* select = FViews.Commands().Action(cmSelectTool)) select->setChecked(true);
  SelectToolBClick();
}

void TkboInsertCommands::SelectToolBClick() {
  if (!FViews.Workspace()) return;
  TDesignerWorkspaceModel& model = static_cast<TDesignerWorkspace*>(FViews.Workspace())->Model();
  const auto down = [this](TkboCommandId id) {
    const QAction* button = FViews.Commands().Action(id);
    return button && button->isChecked();
  };
  TkboDesignTool tool = dtSelect;
  if (down(cmHandTool))
    tool = dtHand;
  else if (down(cmZoomTool))
    tool = dtZoom;
  else if (down(cmTextTool))
    tool = dtText;
  else if (down(cmFormatTool))
    tool = dtFormat;
  model.SetTool(tool);
  model.SetInsertion(nullptr, 0, 0, 0);
}

void TkboInsertCommands::ObjectsButtonClick(QAction* sender) {
  SelectToolBClick();
  TkboPage* page = FCore.Page();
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
    if (size.X == 0 && size.Y == 0) size = GetDefaultObjectSize();
    static_cast<TDesignerWorkspace*>(FViews.Workspace())
        ->Model()
        .SetInsertion(item.ClassRef, item.Flags, size.X, size.Y);
    return;
  }
  FObjectsPopup->clear();
  const bool dotMatrix = kbo::As<TkboDMPPage>(page) != nullptr;
  for (int i = 0; i < kboObjects().Count(); ++i) {
    const TkboObjectItem& entry = *kboObjects().Items(i);
    if (!entry.ClassRef || entry.CategoryName != item.CategoryName) continue;
    const QString name = entry.ClassRef->Name();
    if (dotMatrix && name != QLatin1String("TkboCrossView") && name != QLatin1String("TkboDBCrossView") &&
        !entry.ClassRef->InheritsFrom(TkboDialogComponent::StaticClassInfo()))
      continue;
    QAction* menuItem = FObjectsPopup->addAction(
        QIcon(kboResources().ObjectButtonImages().Pixmap(entry.ImageIndex)), ItemHint(entry));
    menuItem->setData(i);
    kboOnTriggered(menuItem, &FViews.Designer(), [this, menuItem] { ObjectsButtonClick(menuItem); });
  }
  const QWidget* button = FViews.Form().ObjectsTB1->widgetForAction(sender);
  const QPoint at = button ? button->mapToGlobal(QPoint(button->width(), 0)) : QCursor::pos();
  FObjectsPopup->popup(at);
}

void TkboInsertCommands::DoInsert() {
  TDesignerWorkspaceModel& model = static_cast<TDesignerWorkspace*>(FViews.Workspace())->Model();
  // Setting the next insertion overwrites the record.
  const TkboInsertion n = model.Insertion();
  if (!kboIsOperationAllowed(drDontInsertObject) || n.Top < 0) {
    model.SetInsertion(nullptr, 0, 0, 0);
    PressSelectTool();
    return;
  }
  TkboPage* page = FCore.Page();
  if (!page || !n.ComponentClass || (n.Width == 0 && n.Height == 0)) return;
  if (n.ComponentClass->InheritsFrom(TkboBand::StaticClassInfo())) {
    TkboBand* band = InsertBand(n.ComponentClass, false, n.Top);
    if (band && FCore.Settings().EditAfterInsert) DoEdit();
    return;
  }
  // Until it is in the lists, a failure frees the object again.
  kbo::Owned<TkboComponent> made(TkboComponent::CreateForDesigner(*n.ComponentClass, page, n.Flags));
  TkboComponent* obj = made.get();
  obj->SetBounds(n.Left, n.Top, n.Width, n.Height);
  obj->CreateUniqueName();

  if (kbo::As<TkboCustomLineView>(obj)) {
    model.SetInsertion(n.ComponentClass, n.Flags, n.DefaultWidth, n.DefaultHeight);
  } else {
    model.SetInsertion(nullptr, 0, 0, 0);
    const QAction* text = FViews.Commands().Action(cmTextTool);
    if (!text || !text->isChecked()) PressSelectTool();
  }
  if (auto* memo = kbo::As<TkboCustomMemoView>(obj)) {
    FViews.SampleFormat()->ApplyTo(memo);
    if (kbo::As<TkboDataPage>(page)) memo->SetWysiwyg(false);
  }
  const bool subreport = kbo::As<TkboSubreport>(obj) != nullptr;
  if (subreport && !AddSubreportPage(obj, page)) return;

  made.release();
  // The heights of the bands that the new object may make grow.
  QList<std::pair<TkboBand*, double>> heights;
  for (TkboComponent* c : FCore.Objects())
    if (auto* band = kbo::As<TkboBand>(c)) heights.append({band, band->Height()});
  bool taken = false;
  for (TkboComponent* c : FCore.Objects())
    if (c != obj && c->ComponentStyle().Contains(csContainer) && Contains(c, obj) && c->AcceptChild(obj)) {
      taken = true;
      break;
    }
  if (!taken) {
    FCore.AddObject(obj);
    model.PutIntoBands({obj});
  }
  FCore.SetSelection({obj});
  if (const TkboDesigner* options = kboDesignerOptions(); options && options->OnInsertObject)
    options->OnInsertObject(obj);
  const bool edit = !subreport && FCore.Settings().EditAfterInsert && !kbo::As<TkboDialogControl>(obj) &&
                    !kbo::As<TkboDialogComponent>(obj);
  // The insertion and its first edit are one step: Cancel takes the object
  // away again and leaves nothing to undo.
  if (edit && EditCancelled(obj)) {
    FCore.RemoveObject(obj);
    TObject::Free(obj);
    for (const auto& [band, height] : heights) band->SetHeight(height);
    FCore.SetSelection({page});
  } else {
    FCore.Modify();
  }
  if (subreport) FViews.Designer().ReloadPages(FCore.Report()->PagesCount() - 1);
  if (FViews.Workspace()->isVisible()) FViews.Workspace()->setFocus();
}

// The component editor of a new object, run before its insertion is
// recorded; true when it was cancelled.
bool TkboInsertCommands::EditCancelled(TkboComponent* obj) {
  if (obj->Restrictions().Contains(rfDontEdit)) return false;
  kbo::Owned<TkboComponentEditor> editor(
      kboComponentEditors().GetComponentEditor(obj, &FViews.Designer(), nullptr));
  if (!editor || !editor->HasEditor()) return false;
  return !editor->Edit();
}

// The new-page command adds the page; where it adds none (a restriction,
// prepared-page mode) the subreport is refused, so that it never binds a
// page that is there already, its own included.
bool TkboInsertCommands::AddSubreportPage(TkboComponent* subreport, TkboPage* source) {
  auto* from = kbo::As<TkboReportPage>(source);
  const int before = FCore.Report()->PagesCount();
  if (QAction* newPage = FViews.Commands().Action(cmNewPage); from && newPage->isEnabled())
    newPage->trigger();
  if (FCore.Report()->PagesCount() <= before) return false;
  auto* to = kbo::As<TkboReportPage>(FCore.Report()->Pages(FCore.Report()->PagesCount() - 1));
  if (!to) return false;
  kbo::As<TkboSubreport>(subreport)->SetPage(to);
  CopyPaper(*to, *from);
  return true;
}

void TkboInsertCommands::DoEdit() {
  TkboComponent* f = FCore.SelectedObjects().value(0);
  if (!f || f->Restrictions().Contains(rfDontEdit)) return;
  // A subreport without a page (a pasted one) is given a new page, as an
  // inserted one is, and shows it.
  if (auto* subreport = kbo::As<TkboSubreport>(f); subreport && !subreport->Page()) {
    if (!AddSubreportPage(subreport, FCore.Page())) return;
    FCore.Modify();
    FViews.Designer().ReloadPages(FCore.Report()->PagesCount() - 1);
    return;
  }
  kbo::Owned<TkboComponentEditor> editor(
      kboComponentEditors().GetComponentEditor(f, &FViews.Designer(), nullptr));
  if (!editor || !editor->HasEditor() || !editor->Edit()) return;
  FCore.Modify();
  if (f == FCore.Page()) FViews.Commands().Display().UpdatePageDimensions();
}

void TkboInsertCommands::CreateBandsPopup() {
  FBandsPopup = new QMenu(FViews.MainWindow());
  FBandsPopup->setObjectName(QStringLiteral("BandsPopup"));
  QMenu* vertical = nullptr;
  int caption = FirstCaption;
  for (const TBandItem& band : BandItems) {
    if (band.Tag >= kboVerticalBandTag && !vertical) {
      vertical = FBandsPopup->addMenu(kboGet(VerticalCaption));
      vertical->setObjectName(QStringLiteral("VerticalbandsMI"));
      vertical->setProperty(kboCaptionKeyProperty, VerticalCaption);
      ++caption;
    }
    QAction* item = (vertical ? vertical : FBandsPopup)->addAction(kboGet(caption));
    item->setObjectName(QString::fromLatin1(band.Name));
    item->setProperty(kboCaptionKeyProperty, caption++);
    item->setData(band.Tag);
    kboOnTriggered(item, &FViews.Designer(), [this, tag = band.Tag] { InsertBandClick(tag); });
  }
  QObject::connect(FBandsPopup, &QMenu::aboutToShow, &FViews.Designer(),
                   kboGuardedSlot([this] { BandsPopupPopup(); }));
  ShowToolWhenClosed(FBandsPopup);
}

// A menu of the bar closed with nothing chosen (Escape, a click elsewhere)
// leaves the workspace as it was: the button pressed shows that again, not
// the one that opened the menu. A choice is made after the menu hid, so
// the button is found once it has run.
void TkboInsertCommands::ShowToolWhenClosed(QMenu* menu) {
  QObject::connect(menu, &QMenu::aboutToHide, &FViews.Designer(), [this] {
    QMetaObject::invokeMethod(
        &FViews.Designer(), [this] { ShowWorkspaceTool(); }, Qt::QueuedConnection);
  });
}

void TkboInsertCommands::ShowWorkspaceTool() {
  if (!FViews.Workspace()) return;
  const TDesignerWorkspaceModel& model = static_cast<TDesignerWorkspace*>(FViews.Workspace())->Model();
  static const std::pair<TkboDesignTool, TkboCommandId> tools[] = {
      {dtHand, cmHandTool}, {dtZoom, cmZoomTool}, {dtText, cmTextTool}, {dtFormat, cmFormatTool}};
  QAction* button = FViews.Commands().Action(cmSelectTool);
  for (const auto& [tool, id] : tools)
    if (model.Tool() == tool) button = FViews.Commands().Action(id);
  if (const TkboClassRef cls = model.Insertion().ComponentClass; cls && model.Tool() == dtSelect) {
    if (cls->InheritsFrom(TkboBand::StaticClassInfo()))
      button = FViews.Commands().Action(cmObjectBand);
    else if (QAction* object = ClassButton(cls))
      button = object;
  }
  if (button) button->setChecked(true);
}

// The button of a registry class, or that of its category.
QAction* TkboInsertCommands::ClassButton(const kbo::ClassInfo* cls) const {
  const TkboObjectCollection& objects = kboObjects();
  for (int i = 0; i < objects.Count(); ++i) {
    if (objects.Items(i)->ClassRef != cls) continue;
    if (QAction* own = ObjectButton(i)) return own;
    for (int j = 0; j < objects.Count(); ++j)
      if (!objects.Items(j)->ClassRef && objects.Items(j)->CategoryName == objects.Items(i)->CategoryName)
        if (QAction* category = ObjectButton(j)) return category;
  }
  return nullptr;
}

void TkboInsertCommands::ObjectBandBClick() {
  if (!FCore.Page()) return;
  const QWidget* button = FViews.Form().ObjectsTB1->widgetForAction(FViews.Commands().Action(cmObjectBand));
  FBandsPopup->popup(button ? button->mapToGlobal(QPoint(button->width(), 0)) : QCursor::pos());
}

// Only the page's direct children count: a title inside a chain does not.
void TkboInsertCommands::BandsPopupPopup() {
  for (const int tag : OnePerPage) {
    const TkboClassRef cls = kboBandClass(tag);
    bool present = false;
    if (FCore.Page())
      for (const TkboComponent* c : FCore.Page()->Objects())
        if (c->ClassType().InheritsFrom(*cls)) present = true;
    for (QAction* item : FBandsPopup->actions())
      if (item->data().toInt() == tag && !item->menu()) item->setEnabled(!present);
  }
}

// A horizontal band goes where the next click puts it, among the others as
// the band arrangement orders them by their tops; a vertical one at once.
void TkboInsertCommands::InsertBandClick(int tag) {
  if (!FCore.Page()) return;
  const kbo::ClassInfo* cls = kboBandClass(tag);
  if (tag < kboVerticalBandTag && cls) {
    PressSelectTool();
    static_cast<TDesignerWorkspace*>(FViews.Workspace())
        ->Model()
        .SetInsertion(cls, 0, FCore.Page()->Width(), kboDefaultBandHeight(FCore.Units()));
    if (QAction* bands = FViews.Commands().Action(cmObjectBand)) bands->setChecked(true);
    return;
  }
  TkboBand* band = InsertBand(cls, tag >= kboVerticalBandTag);
  if (band && FCore.Settings().EditAfterInsert) DoEdit();
}

TkboBand* TkboInsertCommands::InsertBand(const kbo::ClassInfo* bandClass, bool vertical,
                                         std::optional<double> top) {
  TkboPage* page = FCore.Page();
  if (!page || !bandClass) return nullptr;
  kbo::Owned<TkboBand> made(kbo::As<TkboBand>(bandClass->Create(page)));
  TkboBand* band = made.get();
  if (!band) return nullptr;
  band->CreateUniqueName();
  band->SetVertical(vertical);
  const double h = kboDefaultBandHeight(FCore.Units());
  if (vertical) {
    band->SetLeft(h);
    band->SetWidth(h);
  } else if (top) {
    band->SetTop(kboRound8(*top));
    band->SetHeight(h);
  } else {
    const TkboWorkspaceModel& model = FViews.Workspace()->Model();
    double below = 10000;
    if (FCore.Settings().FreeBands) {
      double bottom = 0;
      for (TkboComponent* c : page->Objects())
        if (const auto* b = kbo::As<TkboBand>(c); b && !b->Vertical())
          bottom = std::max(bottom, b->Top() + b->Height());
      const double caption = model.ShowBandCaptions() ? model.BandCaptionHeight() : 0;
      below = std::nearbyint((bottom + caption + 4) / model.GridY()) * model.GridY();
      below = kboRound8(below);
    }
    band->SetTop(below);
    band->SetHeight(h);
  }
  made.release();
  FCore.AddObject(band);
  // Selected first: the undo step records the band as what the change left.
  FCore.SetSelection({band});
  FCore.Modify();
  PressSelectTool();
  return band;
}

// The new child goes between the band and its former child: the new link
// is made first, so that a refusal leaves the former chain whole.
void TkboInsertCommands::AddChildMIClick() {
  auto* band = kbo::As<TkboBand>(FCore.SelectedObjects().value(0));
  if (!band || !FCore.Page()) return;
  TkboChild* former = band->Child();
  auto* child = kbo::As<TkboChild>(InsertBand(kboBandClass(14), false));
  if (!child) return;
  try {
    child->SetChild(former);
    band->SetChild(child);
  } catch (...) {
    child->SetChild(nullptr);
    band->SetChild(former);
    FCore.RemoveObject(child);
    TObject::Free(child);
    FCore.SetSelection({band});
    throw;
  }
  if (FCore.Settings().EditAfterInsert) DoEdit();
  FCore.Modify();
}
