// The preview window's commands: what its buttons, keys, wheel and menus do.
// Every entry from Qt runs under the error guard, so a failing command shows
// the library's error box and the window goes on.
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

#include "model/bases/kboCustomExportFilter.h"
#include "model/bases/kboRegistries.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboErrorGuard.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "platform/values/kboSysUtils.h"
#include "preview/window/kboPreviewForm.h"
#include "ui_kboPreviewForm.h"

namespace {

// Posted by ZoomCBClick: the zoom box shows the zoom once the layout the
// new zoom caused has settled.
const QEvent::Type UpdateZoomEvent = QEvent::Type(QEvent::User + 1);

// Qt's wheel delta of one notch.
constexpr int WheelNotch = 120;

}  // namespace

// Needs the controls to exist already. With this as the context object, Qt drops the connections
// when the window is destroyed, so no slot runs on a dead window.
void TkboPreviewForm::ConnectHandlers() {
  const auto onClick = [this](QAbstractButton* button, void (TkboPreviewForm::*handler)()) {
    // The guard sits inside the slot because an exception must not travel back through Qt's event
    // delivery. The handler pointer is captured by value, as the helper's arguments are gone when
    // the click comes.
    connect(button, &QAbstractButton::clicked, this, kboGuardedSlot([this, handler] { (this->*handler)(); }));
  };
  onClick(FUi->PrintB, &TkboPreviewForm::PrintBClick);
  onClick(FUi->FindB, &TkboPreviewForm::FindBClick);
  onClick(FUi->ZoomPlusB, &TkboPreviewForm::ZoomPlusBClick);
  onClick(FUi->ZoomMinusB, &TkboPreviewForm::ZoomMinusBClick);
  onClick(FUi->FullScreenBtn, &TkboPreviewForm::FullScreenBtnClick);
  onClick(FUi->OutlineB, &TkboPreviewForm::OutlineBClick);
  onClick(FUi->ThumbB, &TkboPreviewForm::ThumbBClick);
  onClick(FUi->FirstB, &TkboPreviewForm::FirstBClick);
  onClick(FUi->PriorB, &TkboPreviewForm::PriorBClick);
  onClick(FUi->NextB, &TkboPreviewForm::NextBClick);
  onClick(FUi->LastB, &TkboPreviewForm::LastBClick);
  onClick(FUi->CancelB, &TkboPreviewForm::CancelBClick);
  onClick(FUi->OpenB, &TkboPreviewForm::OpenBClick);
  onClick(FUi->PdfB, &TkboPreviewForm::PdfBClick);
  onClick(FUi->EmailB, &TkboPreviewForm::EmailBClick);
  onClick(FUi->PageSettingsB, &TkboPreviewForm::PageSettingsBClick);
  onClick(FUi->DesignerB, &TkboPreviewForm::DesignerBClick);
  connect(FUi->ExportPopup, &QMenu::triggered, this,
          kboGuardedSlot([this](QAction* item) { ExportMIClick(item); }));
  connect(FUi->Showtemplate1, &QAction::triggered, this, kboGuardedSlot([this] { Showtemplate1Click(); }));
  // The outline and thumbnail buttons are a group in which all may be up.
  connect(FUi->OutlineB, &QAbstractButton::toggled, this, [this](bool down) {
    // Lifting the other button emits its toggled signal with false, which the test on down
    // ignores, so the two slots do not call each other in circles. Qt emits toggled before
    // clicked, so both buttons are settled when OutlineBClick or ThumbBClick reads its own.
    if (down) FUi->ThumbB->setChecked(false);
  });
  connect(FUi->ThumbB, &QAbstractButton::toggled, this, [this](bool down) {
    if (down) FUi->OutlineB->setChecked(false);
  });
  // The activated signal comes from the user's choice, not from code that changes the box, so
  // writing the current zoom into it does not start this command again.
  connect(FUi->ZoomCB, &QComboBox::activated, this, kboGuardedSlot([this] { ZoomCBClick(); }));
  connect(FUi->CollapseMI, &QAction::triggered, this, kboGuardedSlot([this] { CollapseAllClick(); }));
  connect(FUi->ExpandMI, &QAction::triggered, this, kboGuardedSlot([this] { ExpandAllClick(); }));
}

void TkboPreviewForm::PrintBClick() {
  // Printing disables the window while its dialog shows.
  const auto enable = kbo::ScopeGuard([this] { setEnabled(true); });
  Preview()->Print();
}

void TkboPreviewForm::NameAfterReport() {
  if (!FProgramTitle.isEmpty()) {
    FileNameChanged();
    return;
  }
  const TkboReport* report = Preview()->Report();
  const QString name = report ? report->ReportOptions()->Name : QString();
  setWindowTitle(name.isEmpty() ? kboGet(100) : name);
}

void TkboPreviewForm::SetProgramTitle(const QString& title) {
  FProgramTitle = title;
  FileNameChanged();
}

void TkboPreviewForm::FileNameChanged() {
  if (FProgramTitle.isEmpty()) return;
  const QString& fileName = Preview()->FileName();
  // With the program title Viewer, an open file /data/sales.rep gives "sales.rep - Viewer"; with
  // no file open the title is just Viewer.
  setWindowTitle(fileName.isEmpty() ? FProgramTitle
                                    : QFileInfo(fileName).fileName() + QStringLiteral(" - ") + FProgramTitle);
}

void TkboPreviewForm::OpenBClick() {
  // A scope guard, so the title is refreshed whether a file was loaded, the dialog was cancelled
  // or the loading threw.
  const kbo::ScopeGuard named([this] { NameAfterReport(); });
  Preview()->LoadFromFileDialog();
}

void TkboPreviewForm::FileDropped(const QString& fileName) {
  const kbo::ScopeGuard named([this] { NameAfterReport(); });
  Preview()->OpenFile(fileName);
}

// Both the drag and the drop ask here, so they accept by the same rule. An empty answer means
// refuse: Open hidden or disabled, no URLs, several of them, or one that is not local.
QString TkboPreviewForm::DroppedFile(const QMimeData* mime) const {
  if (!FUi->OpenB->isVisibleTo(this) || !FUi->OpenB->isEnabled() || !mime || !mime->hasUrls()) return {};
  const QList<QUrl> urls = mime->urls();
  return urls.size() == 1 && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile() : QString();
}

void TkboPreviewForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TkboPreviewForm::dropEvent(QDropEvent* event) {
  const QString fileName = DroppedFile(event->mimeData());
  if (fileName.isEmpty()) return;
  event->acceptProposedAction();
  kboGuarded([&] { FileDropped(fileName); });
}

void TkboPreviewForm::SaveBClick() { Preview()->SaveToFileDialog(); }

// An item without data is the save item; the others carry an index into the registered export
// filters. The range check covers a collection that has shrunk since the menu was filled, and a
// filter freed meanwhile reads as null and is passed over.
void TkboPreviewForm::ExportMIClick(QAction* item) {
  if (!item->data().isValid()) {
    SaveBClick();
    return;
  }
  TkboExportFilterCollection& filters = kboExportFilters();
  const int index = item->data().toInt();
  if (index < 0 || index >= filters.Count()) return;
  if (TkboCustomExportFilter* filter = filters.Items(index)->Filter.get()) Preview()->Export(filter);
}

void TkboPreviewForm::PdfBClick() {
  if (TkboCustomExportFilter* filter = PDFExportFilter.get()) Preview()->Export(filter);
}

void TkboPreviewForm::EmailBClick() {
  if (TkboCustomExportFilter* filter = EmailExportFilter.get()) Preview()->Export(filter);
}

void TkboPreviewForm::PageSettingsBClick() { Preview()->PageSetupDlg(); }
void TkboPreviewForm::DesignerBClick() { Preview()->Edit(); }
void TkboPreviewForm::Showtemplate1Click() { Preview()->EditTemplate(); }
void TkboPreviewForm::NewPageBClick() { Preview()->AddPage(); }
void TkboPreviewForm::DelPageBClick() { Preview()->DeletePage(); }

void TkboPreviewForm::FindBClick() { Preview()->Find(); }

void TkboPreviewForm::ZoomPlusBClick() {
  Preview()->SetZoom(Preview()->Zoom() + 0.25);
  ZoomCBClick();
}

void TkboPreviewForm::ZoomMinusBClick() {
  Preview()->SetZoom(Preview()->Zoom() - 0.25);
  ZoomCBClick();
}

// Takes the box either as a chosen item or as a typed percentage. The page is pinned through
// ForcedPageNo during the change and set again at the end, before the guard puts -1 back.
void TkboPreviewForm::ZoomCBClick() {
  TkboPreview* preview = Preview();
  preview->setFocus();
  // The new layout must not move the view to another page; a zoom text
  // that is no number must not leave the page forced either.
  preview->ForcedPageNo = preview->PageNo();
  const auto unforce = kbo::ScopeGuard([preview] { preview->ForcedPageNo = -1; });
  TkboComboBox* box = FUi->ZoomCB;
  const QString text = box->currentText();
  // In an editable box the index can stay on an item after its text was typed over, so the index
  // counts only while the texts still match; otherwise item is -1 and the text is read as a
  // number.
  const int item =
      box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == text ? box->currentIndex() : -1;
  if (item == 6) {
    preview->SetZoomMode(zmPageWidth);
  } else if (item == 7) {
    preview->SetZoomMode(zmWholePage);
  } else {
    QString number = text;
    const qsizetype percent = number.indexOf(QLatin1Char('%'));
    // Both "75%" and " 75 %" end up as "75" and give a zoom of 0.75; an empty text leaves the zoom
    // as it is.
    if (percent >= 0) number[percent] = QLatin1Char(' ');
    number.remove(QLatin1Char(' '));
    if (!number.isEmpty()) preview->SetZoom(kboStrToFloat(number) / 100);
  }
  // Posted, not called: the event waits in the queue until this handler has returned. The queue
  // owns the event, so it must be made with new.
  QCoreApplication::postEvent(this, new QEvent(UpdateZoomEvent));
  preview->SetPageNo(preview->ForcedPageNo);
}

TkboPreviewForm::THandler TkboPreviewForm::FormKeyDown(int key) const {
  switch (key) {
    case Qt::Key_Escape:
      return &TkboPreviewForm::EscapeKey;
    case Qt::Key_F11:
      return &TkboPreviewForm::SwitchToFullScreen;
    case Qt::Key_F1:
      return &TkboPreviewForm::HelpClick;
    default:
      return nullptr;
  }
}

// Key 13 stands for both Enter keys, which eventFilter maps to it. The focus of the zoom box may
// sit on a child, such as its edit field, so descendants count too.
TkboPreviewForm::THandler TkboPreviewForm::FormKeyPress(QChar key) const {
  if (key != QChar(13)) return nullptr;
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == FUi->ZoomCB || FUi->ZoomCB->isAncestorOf(focus)))
    return &TkboPreviewForm::ZoomCBClick;
  if (focus == FUi->PageE) return &TkboPreviewForm::PageEClick;
  return nullptr;
}

void TkboPreviewForm::HelpClick() { kboResources().Help(this); }

void TkboPreviewForm::PageEClick() {
  Preview()->SetPageNo(StrToInt(FUi->PageE->text()));
  Preview()->setFocus();
}

void TkboPreviewForm::FirstBClick() { Preview()->First(); }
void TkboPreviewForm::PriorBClick() { Preview()->Prior(); }
void TkboPreviewForm::NextBClick() { Preview()->Next(); }
void TkboPreviewForm::LastBClick() { Preview()->Last(); }

void TkboPreviewForm::FormMouseWheel(int wheelDelta, bool ctrl) {
  Preview()->MouseWheelScroll(wheelDelta, false, ctrl);
}

// Collects small deltas until they make a notch: three deltas of 50 answer 0, 0 and 1 and leave a
// rest of 30. Division rounds toward zero, so the other direction mirrors this, and the rest stays
// between -119 and 119.
int TkboPreviewForm::WheelNotches(int delta) {
  FWheelRest += delta;
  const int notches = FWheelRest / WheelNotch;
  FWheelRest -= notches * WheelNotch;
  return notches;
}

void TkboPreviewForm::DesignerBContextMenu() {
  FUi->HiddenMenu->popup(FUi->DesignerB->mapToGlobal(QPoint(0, 0)));
}

bool TkboPreviewForm::FormCloseQuery() {
  TkboPreview* preview = Preview();
  // A search holds the window until it has let go of it: it stops, and the
  // close comes again once the search is over.
  if (preview->Searching()) {
    preview->StopSearch();
    // The timer lets the event loop run first, so the search can unwind; if it is still going, the
    // retried close comes through here again.
    QTimer::singleShot(0, this, [this] { close(); });
    return false;
  }
  // Running is tested first, so the user is not asked about saving while a report runs.
  return !preview->Running() && preview->QuerySaveChanges();
}

void TkboPreviewForm::FormClose() {
  // Set only after the close query has agreed. Qt deletes the window after closeEvent has
  // returned, so OnClosePreview still gets a living window.
  if (FreeOnClose) setAttribute(Qt::WA_DeleteOnClose);
  if (TkboReport* report = Preview()->Report(); report && report->OnClosePreview)
    report->OnClosePreview(this);
}

void TkboPreviewForm::CancelBClick() {
  if (Preview()->Running())
    Preview()->Cancel();
  else
    close();
}

// One press does one thing: in full screen with a report running, the first press only leaves full
// screen and the run goes on until a later one.
void TkboPreviewForm::EscapeKey() {
  if (FFullScreen)
    SwitchToFullScreen();
  else if (Preview()->Searching())
    Preview()->StopSearch();
  else if (Preview()->Drawing())
    Preview()->StopDrawing();
  else
    CancelBClick();
}

void TkboPreviewForm::OutlineBClick() { Preview()->SetOutlineVisible(FUi->OutlineB->isChecked()); }
void TkboPreviewForm::ThumbBClick() { Preview()->SetThumbnailVisible(FUi->ThumbB->isChecked()); }

void TkboPreviewForm::SetDrillDown(bool expand) {
  TkboPreview* preview = Preview();
  TkboReport* report = preview->Report();
  if (!report) return;
  preview->Lock();
  for (TkboComponent* obj : report->AllObjects())
    if (auto* group = kbo::As<TkboGroupHeader>(obj); group && group->DrillDown)
      group->ExpandDrillDown = expand;
  report->DrillState().Clear();
  preview->RefreshReport();
  // Collapsing can shorten the report, so the old position may lie past its end; the view goes
  // back to the start.
  if (!expand) preview->SetPosition(0, 0);
}

void TkboPreviewForm::PreviewDblClick() {
  if (FFullScreen) SwitchToFullScreen();
}

bool TkboPreviewForm::event(QEvent* event) {
  if (event->type() != UpdateZoomEvent) return QWidget::event(event);
  kboGuarded([this] { UpdateZoom(); });
  return true;
}

bool TkboPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::Wheel && type != QEvent::ContextMenu) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Events of other widgets can pass here too. isAncestorOf stops at window borders, so dialogs
  // and popups opened over this window keep their own keys and wheel.
  if (!widget || (widget != this && !isAncestorOf(widget))) return false;
  if (type == QEvent::KeyPress) {
    // Key preview: the window sees Escape, F11, F1 and Enter before the
    // focused control, which does not see the keys the window takes, also
    // when their command fails.
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const THandler handler = enter ? FormKeyPress(QChar(13)) : FormKeyDown(key->key());
    if (handler) kboGuarded([&] { (this->*handler)(); });
    return handler != nullptr;
  }
  if (type == QEvent::Wheel) {
    // The wheel over the page areas moves the view one step per notch, and
    // only through the window; the outline tree scrolls itself.
    TkboPreview* preview = Preview();
    QWidget* outline = preview->Outline();
    if (widget != preview && !preview->isAncestorOf(widget)) return false;
    if (outline && (widget == outline || outline->isAncestorOf(widget))) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const bool ctrl = wheel->modifiers().testFlag(Qt::ControlModifier);
    kboGuarded([&] {
      // The whole notches are taken in one go and replayed one by one: a delta of 240 on an empty
      // rest makes two steps. A purely horizontal wheel has y 0 and adds nothing, yet is consumed
      // as well.
      for (int n = WheelNotches(wheel->angleDelta().y()); n != 0; n += n > 0 ? -1 : 1)
        FormMouseWheel(n > 0 ? WheelNotch : -WheelNotch, ctrl);
    });
    return true;
  }
  // The Edit button's menu, not the window's.
  if (widget != FUi->DesignerB) return false;
  // A disabled Edit button opens nothing, but the event is still swallowed, so the window's own
  // menu does not appear in its place.
  if (FUi->DesignerB->isEnabled()) kboGuarded([&] { DesignerBContextMenu(); });
  return true;
}

void TkboPreviewForm::closeEvent(QCloseEvent* event) {
  bool closing = false;
  kboGuarded([&] {
    // closing stays false when the query throws, so a failed query keeps the window; once the
    // query has agreed, a failing FormClose no longer stops the close.
    closing = FormCloseQuery();
    if (closing) FormClose();
  });
  event->setAccepted(closing);
}

void TkboPreviewForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  kboGuarded([this] { FormResize(); });
}

void TkboPreviewForm::contextMenuEvent(QContextMenuEvent* event) {
  FUi->RightMenu->popup(event->globalPos());
  event->accept();
}
