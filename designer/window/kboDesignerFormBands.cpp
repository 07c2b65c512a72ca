// The band menu, band insertion and the child band between a band and its child.
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <cmath>

#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboObjectsToolbar.h"
#include "designer/workspace/kboReportWorkspace.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboRes.h"
#include "ui_kboDesignerForm.h"

namespace {

// Fills the band menu from one table and turns a clicked item's tag into a new band on the current
// page. The tag travels through the whole path: the menu action stores it, InsertBandClick maps it
// to a class and a direction, and InsertBand creates, places and selects the band. Before the menu
// shows, the kinds a page holds once are checked against the page's objects. AddChildMIClick uses
// the same InsertBand and then links the result into the chain of the band that was selected.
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

void TkboDesignerForm::CreateBandsPopup() {
  FBandsPopup = new QMenu(FMainWindow);
  FBandsPopup->setObjectName(QStringLiteral("BandsPopup"));
  QMenu* vertical = nullptr;
  int caption = FirstCaption;
  for (const TBandItem& band : BandItems) {
    // The submenu is made at the first vertical tag and takes every later item, so the vertical
    // entries must stay at the end of the table.
    if (band.Tag >= kboVerticalBandTag && !vertical) {
      vertical = FBandsPopup->addMenu(kboGet(VerticalCaption));
      vertical->setObjectName(QStringLiteral("VerticalbandsMI"));
      vertical->setProperty("CaptionKey", VerticalCaption);
      // The submenu's own caption uses up a number. The 18 items before it take 2429 to 2446, the
      // submenu 2447, so HeaderMI1 gets 2448. A new item in the table shifts all captions after
      // it.
      ++caption;
    }
    QAction* item = (vertical ? vertical : FBandsPopup)->addAction(kboGet(caption));
    item->setObjectName(QString::fromLatin1(band.Name));
    item->setProperty("CaptionKey", caption++);
    item->setData(band.Tag);
    connect(item, &QAction::triggered, this,
            kboGuardedSlot([this, tag = band.Tag] { InsertBandClick(tag); }));
  }
  connect(FBandsPopup, &QMenu::aboutToShow, this, kboGuardedSlot([this] { BandsPopupPopup(); }));
}

void TkboDesignerForm::ObjectBandBClick() {
  if (!Page()) return;
  const QWidget* button = FUi->ObjectsTB1->widgetForAction(ObjectButton(QStringLiteral("ObjectBandB")));
  FBandsPopup->popup(button ? button->mapToGlobal(QPoint(button->width(), 0)) : QCursor::pos());
}

// Only the page's direct children count: a title inside a chain does not.
void TkboDesignerForm::BandsPopupPopup() {
  // An object of a derived class also counts as present. Without a page nothing does, so the items
  // are enabled.
  for (const int tag : OnePerPage) {
    const TkboClassRef cls = kboBandClass(tag);
    bool present = false;
    if (Page())
      for (const TkboComponent* c : Page()->Objects())
        if (c->ClassType().InheritsFrom(*cls)) present = true;
    // The submenu's action carries no data, which reads as 0, the tag of the report title. The
    // menu test keeps a present title from disabling the whole submenu.
    for (QAction* item : FBandsPopup->actions())
      if (item->data().toInt() == tag && !item->menu()) item->setEnabled(!present);
  }
}

void TkboDesignerForm::InsertBandClick(int tag) {
  if (!Page()) return;
  TkboBand* band = InsertBand(kboBandClass(tag), tag >= kboVerticalBandTag);
  if (band && FCore->Settings().EditAfterInsert) DoEdit();
}

TkboBand* TkboDesignerForm::InsertBand(const kbo::ClassInfo* bandClass, bool vertical) {
  TkboPage* page = Page();
  if (!page || !bandClass) return nullptr;
  // Held by the owner until release below, so an exception while the band is being set up destroys
  // it.
  kbo::Owned<TkboBand> made(kbo::As<TkboBand>(bandClass->Create(page)));
  TkboBand* band = made.get();
  if (!band) return nullptr;
  band->CreateUniqueName();
  band->SetVertical(vertical);
  const double h = kboDefaultBandHeight(FCore->Units());
  if (vertical) {
    band->SetLeft(h);
    band->SetWidth(h);
  } else {
    const TkboWorkspaceModel& model = FWorkspace->Model();
    // Kept as it is when bands are not free: a position far down the page.
    double top = 10000;
    if (model.FreeBands) {
      double bottom = 0;
      for (TkboComponent* c : page->Objects())
        if (const auto* b = kbo::As<TkboBand>(c); b && !b->Vertical())
          bottom = std::max(bottom, b->Top() + b->Height());
      const double caption = model.ShowBandCaptions() ? model.BandCaptionHeight() : 0;
      // Snaps to the nearest grid line. With a bottom of 100, a caption of 22 and a grid of 10,
      // 126 / 10 rounds to 13 and the top is 130.
      top = std::nearbyint((bottom + caption + 4) / model.GridY) * model.GridY;
      top = kboRound8(top);
    }
    band->SetTop(top);
    band->SetHeight(h);
  }
  made.release();
  // The band is listed and selected before the calls below, so that both the modification and the
  // selection change find it in place.
  Objects().append(band);
  SelectedObjects() = {band};
  SetModified(true);
  DoSelectionChanged(this);
  PressSelectTool();
  return band;
}

// The new child goes between the band and its former child: the new link
// is made first, so that a refusal leaves the former chain whole.
void TkboDesignerForm::AddChildMIClick() {
  auto* band = kbo::As<TkboBand>(SelectedObjects().value(0));
  if (!band || !Page()) return;
  // Read before InsertBand, which replaces the selection with the new band.
  TkboChild* former = band->Child();
  auto* child = kbo::As<TkboChild>(InsertBand(kboBandClass(14), false));
  if (!child) return;
  try {
    child->SetChild(former);
    band->SetChild(child);
  } catch (...) {
    // InsertBand has already listed and selected the child, so the links, the list and the
    // selection are put back by hand before the child is freed.
    child->SetChild(nullptr);
    band->SetChild(former);
    Objects().removeAll(child);
    SelectedObjects() = {band};
    TObject::Free(child);
    DoSelectionChanged(this);
    throw;
  }
  if (FCore->Settings().EditAfterInsert) DoEdit();
  // InsertBand marked the report modified before the links existed; this call covers the finished
  // chain.
  SetModified(true);
}
