// The preview window's set-up from its form description and from the
// report's preview options, and the state its controls show.
#include "preview/window/kboPreviewForm.h"

#include <QApplication>
#include <QMenu>
#include <utility>

#include "model/bases/kboCustomEngine.h"
#include "model/bases/kboCustomExportFilter.h"
#include "model/bases/kboCustomPreviewPages.h"
#include "model/bases/kboRegistries.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboRes.h"
#include "platform/graphics/kboUnits.h"
#include "platform/values/kboSysUtils.h"
#include "ui_kboPreviewForm.h"

namespace {

// A number the form description gives a control: the resource key of its
// caption or hint, or its glyph; 0 when it gives none.
int NumberOf(const QObject* control, const char* property) { return control->property(property).toInt(); }

}  // namespace

TkboPreviewForm::TkboPreviewForm(QWidget* parent)
    : QWidget(parent), FUi(std::make_unique<Ui::TkboPreviewForm>()) {
  FUi->setupUi(this);
  FormCreate();
}

TkboPreviewForm::~TkboPreviewForm() = default;

TkboPreview* TkboPreviewForm::Preview() const { return FUi->Preview; }

void TkboPreviewForm::FormCreate() {
  setWindowTitle(kboGet(100));
  TImageList& glyphs = kboResources().PreviewButtonImages();
  for (QToolButton* button : FUi->ToolBar->findChildren<QToolButton*>()) {
    if (const int key = NumberOf(button, "CaptionKey")) button->setText(kboGet(key));
    if (button->property("Glyph").isValid()) button->setIcon(glyphs.Pixmap(NumberOf(button, "Glyph")));
    button->setIconSize(QSize(glyphs.Width(), glyphs.Height()));
  }
  for (QWidget* control : FUi->ToolBar->findChildren<QWidget*>())
    if (const int key = NumberOf(control, "HintKey")) control->setToolTip(kboGet(key));
  // The full-screen button's caption is a letter: screen readers say its hint.
  FUi->FullScreenBtn->setAccessibleName(kboGet(150));
  FUi->CancelB->setText(kboGet("clClose"));
  // SaveB has no command of its own: a click opens the export menu.
  FUi->SaveB->setMenu(FUi->ExportPopup);
  FUi->SaveB->setPopupMode(QToolButton::InstantPopup);

  FUi->ZoomCB->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                         QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
                         kboGet("zmPageWidth"), kboGet("zmWholePage")});
  FUi->ZoomCB->setCurrentIndex(3);
  FUi->ExpandMI->setText(kboGet(600));
  FUi->CollapseMI->setText(kboGet(601));
  for (QAction* item : {FUi->ExpandMI, FUi->CollapseMI})
    item->setIcon(glyphs.Pixmap(NumberOf(item, "Glyph")));
  FRightMenuOwnItems = int(FUi->RightMenu->actions().size());

  TkboPreview* preview = Preview();
  // A right click in the page area opens the window's menu there.
  preview->SetPopupMenu(FUi->RightMenu);
  preview->OnPageChanged = [this](QObject*, int pageNo) { OnPreviewPageChanged(pageNo); };
  preview->OnDblClick = [this](QObject*) { PreviewDblClick(); };
  preview->setFocus();
  if (kboHighDpi(screen())) FUi->StatusBar->setFixedHeight(24);
  ConnectHandlers();
  // A report file dropped anywhere on the window opens as Open opens one.
  setAcceptDrops(true);
  // The window sees the keys and the wheel of its controls first.
  qApp->installEventFilter(this);
}

void TkboPreviewForm::Init() {
  TkboPreview* preview = Preview();
  TkboReport* report = preview->Report();
  if (!report) return;
  preview->Init(report, preview->PreviewPages());
  const TkboPreviewOptions& options = *report->PreviewOptions();
  if (options.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  if (options.ZoomMode != zmDefault)
    preview->SetZoomMode(options.ZoomMode);
  else
    preview->SetZoom(options.Zoom);
  FUi->DesignerB->setEnabled(options.AllowEdit);
  const TkboPreviewButtons buttons = TkboPreview::ShownButtons(report);
  ShowButtons(buttons);
  const Qt::ToolButtonStyle style =
      options.ShowCaptions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
  for (QToolButton* button : FUi->ToolBar->findChildren<QToolButton*>())
    if (button != FUi->CancelB) button->setToolButtonStyle(style);
  FillExportMenu(buttons);
  if (!report->ReportOptions()->Name.isEmpty()) setWindowTitle(report->ReportOptions()->Name);
  FillRightMenu();
  UpdateControls();
}

void TkboPreviewForm::ShowButtons(TkboPreviewButtons b) {
  const bool zoom = b.Contains(pbZoom), navigator = b.Contains(pbNavigator);
  FUi->PrintB->setVisible(b.Contains(pbPrint));
  FUi->OpenB->setVisible(b.Contains(pbLoad));
  FUi->SaveB->setVisible(b.Contains(pbSave) || b.Contains(pbExport));
  FUi->FindB->setVisible(b.Contains(pbFind));
  FUi->PdfB->setVisible(false);
  FUi->EmailB->setVisible(false);
  for (QWidget* control : std::initializer_list<QWidget*>{FUi->ZoomPlusB, FUi->ZoomMinusB, FUi->Sep3})
    control->setVisible(zoom);
  FUi->FullScreenBtn->setVisible(zoom && !b.Contains(pbNoFullScreen));
  if (!zoom) FUi->Sep1->setVisible(false);
  FUi->OutlineB->setVisible(b.Contains(pbOutline));
  FUi->ThumbB->setVisible(b.Contains(pbOutline));
  FUi->PageSettingsB->setVisible(b.Contains(pbPageSetup));
  FUi->DesignerB->setVisible(b.Contains(pbEdit));
  if (FUi->PageSettingsB->isHidden() && FUi->DesignerB->isHidden()) FUi->Sep2->setVisible(false);
  for (QWidget* control :
       std::initializer_list<QWidget*>{FUi->FirstB, FUi->PriorB, FUi->NextB, FUi->LastB, FUi->Sep4})
    control->setVisible(navigator);
  if (!navigator) FUi->Sep5->setVisible(false);
  FUi->CancelB->setVisible(!b.Contains(pbNoClose));
}

void TkboPreviewForm::FillExportMenu(TkboPreviewButtons b) {
  // The menu is made anew, so that a second Init lists each entry once.
  FUi->ExportPopup->clear();
  if (b.Contains(pbSave)) {
    FUi->ExportPopup->addAction(kboGet("clKBVfiles") + QStringLiteral("..."));
    if (b.Contains(pbExport)) FUi->ExportPopup->addSeparator();
  }
  TkboExportFilterCollection& filters = kboExportFilters();
  for (int i = 0; i < filters.Count(); ++i) {
    TkboCustomExportFilter* filter = filters.Items(i)->Filter.get();
    if (!filter) continue;
    const QString className = filter->ClassName();
    if (b.Contains(pbExport) && className != QLatin1String("TkboMailExport")) {
      QAction* item = FUi->ExportPopup->addAction(filter->GetDescription() + QStringLiteral("..."));
      item->setData(i);
    }
    if (className == QLatin1String("TkboPDFExport")) {
      PDFExportFilter = filter;
      FUi->PdfB->setVisible(b.Contains(pbExportQuick));
    }
    if (b.Contains(pbNoEmail)) {
      FUi->EmailB->setVisible(false);
    } else if (className == QLatin1String("TkboMailExport")) {
      EmailExportFilter = filter;
      FUi->EmailB->setVisible(b.Contains(pbExportQuick));
    }
  }
}

void TkboPreviewForm::FillRightMenu() {
  QMenu* menu = FUi->RightMenu;
  const QList<QAction*> items = menu->actions();
  // The copies of an earlier Init go, with the sub-menus made for them.
  for (qsizetype i = FRightMenuOwnItems; i < items.size(); ++i) {
    menu->removeAction(items[i]);
    delete items[i]->menu();
    delete items[i];
  }
  FMenuItems.clear();
  // The buttons in tool bar order, up to the second separator; a hidden
  // separator counts too.
  bool separatorAdded = false;
  for (int i = 0; i < FUi->ToolBarLayout->count(); ++i) {
    QWidget* control = FUi->ToolBarLayout->itemAt(i)->widget();
    if (!control) continue;
    if (control == FUi->Sep1 || control == FUi->Sep2 || control == FUi->Sep5) {
      if (separatorAdded) break;
      menu->addSeparator();
      separatorAdded = true;
      continue;
    }
    auto* button = qobject_cast<QToolButton*>(control);
    if (!button || button->isCheckable() || button->isHidden() || button->text().isEmpty()) continue;
    // The full-screen button's caption is a letter; the menu names it.
    const QString caption = button == FUi->FullScreenBtn ? kboGet(150) : button->text();
    QAction* item = menu->addAction(button->icon(), caption);
    if (QMenu* dropDown = button->menu()) {
      QMenu* copy = new QMenu(menu);
      for (QAction* subItem : dropDown->actions()) copy->addAction(subItem);
      item->setMenu(copy);
    } else {
      connect(item, &QAction::triggered, button, &QAbstractButton::click);
    }
    FMenuItems[button] = item;
  }
}

void TkboPreviewForm::UpdateControls() {
  TkboPreview* preview = Preview();
  // The keys of these commands follow the same rule.
  const std::pair<QAbstractButton*, TkboPreviewButton> commands[] = {
      {FUi->PrintB, pbPrint},       {FUi->SaveB, pbSave},    {FUi->PdfB, pbExportQuick},
      {FUi->EmailB, pbExportQuick}, {FUi->FindB, pbFind},    {FUi->PageSettingsB, pbPageSetup},
      {FUi->OpenB, pbLoad},         {FUi->DesignerB, pbEdit}};
  for (const auto& [button, command] : commands) SetButtonEnabled(button, preview->CommandEnabled(command));
  const bool drillDown = !preview->Running() && HasDrillDownGroups();
  for (QAction* item : {FUi->ExpandMI, FUi->CollapseMI, FUi->N1}) item->setEnabled(drillDown);
}

void TkboPreviewForm::SetButtonEnabled(QAbstractButton* button, bool value) {
  button->setEnabled(value);
  button->setDown(false);
  auto it = FMenuItems.find(button);
  if (it != FMenuItems.end()) it->second->setEnabled(value);
}

bool TkboPreviewForm::HasDrillDownGroups() const {
  TkboReport* report = Preview()->Report();
  if (!report) return false;
  for (TkboComponent* obj : report->AllObjects())
    if (auto* group = kbo::As<TkboGroupHeader>(obj); group && group->DrillDown) return true;
  return false;
}

void TkboPreviewForm::UpdateZoom() {
  const QString text = QString::number(int(std::nearbyint(Preview()->Zoom() * 100))) + QLatin1Char('%');
  // The selected item matches the text (none unless the text is an item's),
  // so that a fitting mode is not read back from a stale selection.
  FUi->ZoomCB->setCurrentIndex(FUi->ZoomCB->findText(text, Qt::MatchExactly));
  FUi->ZoomCB->setEditText(text);
}

void TkboPreviewForm::OnPreviewPageChanged(int pageNo) {
  TkboPreview* preview = Preview();
  TkboCustomPreviewPages* pages = preview->PreviewPages();
  const bool firstPass = pages && pages->Engine() && !pages->Engine()->FinalPass();
  const int count = preview->PageCount();
  if (firstPass && preview->Running()) {
    StatusPanel(0)->setText(kboGet("clFirstPass") + QLatin1Char(' ') + QString::number(count));
  } else {
    StatusPanel(0)->setText(Format(kboGet("clPageOf"), {Variant(pageNo), Variant(count)}));
    FUi->OfNL->setText(Format(kboGet("clOf"), {Variant(count)}));
    FUi->OfNL->adjustSize();
    FUi->Sep4->setFixedWidth(FUi->OfNL->x() + FUi->OfNL->width() + 4);
  }
  FUi->PageE->setText(QString::number(pageNo));
}

void TkboPreviewForm::SetMessageText(const QString& text, bool isHint) {
  QLabel* panel = StatusPanel(isHint ? 2 : 1);
  if (isHint && text.isEmpty() && panel->text().isEmpty()) return;
  if (!isHint) FMessageText = text;
  ShowStatusText(panel, isHint || !text.isEmpty() ? text : FStandingText);
  QCoreApplication::processEvents();
}

void TkboPreviewForm::SetStandingText(const QString& text) {
  FStandingText = text;
  if (FMessageText.isEmpty()) ShowStatusText(StatusPanel(1), text);
}

// One line, cut where the panel ends; the whole text on the tool tip, a
// paragraph a line, wrapped to the screen.
void TkboPreviewForm::ShowStatusText(QLabel* panel, const QString& text) {
  panel->setText(QString(text).replace(QLatin1Char('\n'), QLatin1String("; ")));
  QString tip;
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    tip += QLatin1String("<p>") + line.toHtmlEscaped() + QLatin1String("</p>");
  panel->setToolTip(tip);
}

void TkboPreviewForm::SetOutlineDown(bool value) { FUi->OutlineB->setChecked(value); }
void TkboPreviewForm::SetThumbnailDown(bool value) { FUi->ThumbB->setChecked(value); }
void TkboPreviewForm::SetCancelCaption(const QString& caption) { FUi->CancelB->setText(caption); }
void TkboPreviewForm::ClearStatusText() {
  FMessageText.clear();
  FStandingText.clear();
  ShowStatusText(StatusPanel(1), QString());
}

QLabel* TkboPreviewForm::StatusPanel(int index) const {
  QLabel* panels[] = {FUi->StatusPanel0, FUi->StatusPanel1, FUi->StatusPanel2};
  return panels[index];
}

QString TkboPreviewForm::StatusText(int index) const { return StatusPanel(index)->text(); }

void TkboPreviewForm::FormResize() {
  const int width =
      int(std::nearbyint((FUi->StatusBar->contentsRect().width() - StatusPanel(0)->width()) / 2.0));
  // A share, not a fixed width: a fixed width would hold the window at least
  // as wide as it once was, and it could never shrink or be maximized again.
  for (int i : {1, 2}) StatusPanel(i)->setMaximumWidth(std::max(width, 0));
}

// The full-screen state has no border of its own. Taking the border away
// through the window's flags as well would hide and show the window, and a
// window manager still busy with the one change can lose the other: the
// window stays full screen, or comes back without its frame.
void TkboPreviewForm::SwitchToFullScreen() {
  if (!FFullScreen) {
    FUi->StatusBar->hide();
    FUi->ToolBar->hide();
    FSavedWindowState = windowState();
    setWindowState(Qt::WindowFullScreen);
    FFullScreen = true;
  } else {
    setWindowState(FSavedWindowState);
    FFullScreen = false;
    FUi->StatusBar->show();
    FUi->ToolBar->show();
  }
}
