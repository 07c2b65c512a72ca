// The preview window: a tool bar of commands, a status bar, three popup menus
// and the preview control filling the rest. Nearly every command is passed
// on to the control; the window keeps the tool bar state, the status texts,
// the export menu and full-screen mode. The controls come from the form
// description kboPreviewForm.ui; captions, hints and glyphs are filled from
// the resource tables by the keys and glyph numbers the description holds.
#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <memory>

#include "model/bases/kboCustomPreviewForm.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboWeak.h"
#include "preview/control/kboPreview.h"

class QAbstractButton;
class QAction;
class QLabel;
class QMimeData;
class QToolButton;
class TkboCustomExportFilter;

namespace Ui {
class TkboPreviewForm;
}

class TkboPreviewForm : public QWidget,
                        public TkboCustomPreviewForm,
                        public TkboPreviewOwnerForm,
                        public TkboMessageTextForm {
 public:
  // Builds the controls, then sets them up (FormCreate).
  explicit TkboPreviewForm(QWidget* parent = nullptr);
  ~TkboPreviewForm() override;

  QWidget* Window() override { return this; }
  TkboPreview* Preview() const override;
  bool FullScreen() const { return FFullScreen; }
  // The registered PDF and e-mail filters Init found; null when absent, and
  // once freed (a filter is a component a script may free).
  kbo::Weak<TkboCustomExportFilter> PDFExportFilter;
  kbo::Weak<TkboCustomExportFilter> EmailExportFilter;

  // Sets the window up from the preview options of the control's report:
  // zoom, visible commands, export menu, caption and the right-click menu.
  void Init() override;
  // Panel 1 shows progress texts, or else the standing text; panel 2 hints.
  // A text of several lines shows as one, and whole on the panel's tool
  // tip. Pending events run after.
  void SetMessageText(const QString& text, bool isHint) override;
  void SetStandingText(const QString& text) override;
  // The commands' enabled state follows the control's running state and
  // page count.
  void UpdateControls() override;
  // The zoom box shows the control's zoom as a percentage.
  void UpdateZoom() override;
  void SetOutlineDown(bool value) override;
  void SetThumbnailDown(bool value) override;
  void SetCancelCaption(const QString& caption) override;
  void ClearStatusText() override;
  void FileNameChanged() override;
  // A program that shows one file at a time in the window (the viewer)
  // gives its name: the window's title is then the open file's name and
  // this title, rather than the report's name.
  void SetProgramTitle(const QString& title);
  void SwitchToFullScreen();
  // The text of status panel Index (0 to 2).
  QString StatusText(int index) const;

  // ---- Handlers of the controls, also run by tests.
  void PrintBClick();
  // The file, export, page and designer commands of the control; Open
  // names the window after the report it shows, also when cancelled.
  void OpenBClick();
  // A file dropped on the window opens as Open would open it.
  void FileDropped(const QString& fileName);
  void SaveBClick();
  // An item of the export menu: the first saves, the others export
  // through the filter they stand for.
  void ExportMIClick(QAction* item);
  void PdfBClick();
  void EmailBClick();
  void PageSettingsBClick();
  void DesignerBClick();
  void Showtemplate1Click();
  void NewPageBClick();
  void DelPageBClick();
  void FindBClick();
  void ZoomPlusBClick();
  void ZoomMinusBClick();
  // Applies the zoom box: item 6 and 7 are the fitting modes, any other
  // text is read as a percentage.
  void ZoomCBClick();
  // The window's handler of a key it sees before the focused control
  // (Escape, F11, F1; Enter in the zoom box or the page box); null for any
  // other key.
  using THandler = void (TkboPreviewForm::*)();
  THandler FormKeyDown(int key) const;
  THandler FormKeyPress(QChar key) const;
  void HelpClick();
  void PageEClick();
  void FirstBClick();
  void PriorBClick();
  void NextBClick();
  void LastBClick();
  // One wheel notch (a delta of 120) scrolls or, with Ctrl, zooms.
  void FormMouseWheel(int wheelDelta, bool ctrl);
  // The Edit button's own context menu, "Show template", under its top-left
  // corner. It opens on the button's context-menu event, which X11 sends at
  // the press: a menu opened at the release would come after the window's
  // own menu had taken the click.
  void DesignerBContextMenu();
  // The window may close only while the control runs no report; pages
  // changed here are offered for saving first (Cancel, or a cancelled
  // save, keeps the window). A search under way stops first, and the
  // close is tried again once it is over.
  bool FormCloseQuery();
  void FormClose();
  void CancelBClick();
  // Escape: leaves full screen, else stops a running search, else a page
  // drawing over several paints, else Cancel.
  void EscapeKey();
  void FullScreenBtnClick() { SwitchToFullScreen(); }
  void OutlineBClick();
  void ThumbBClick();
  void CollapseAllClick() { SetDrillDown(false); }
  void ExpandAllClick() { SetDrillDown(true); }
  void FormResize();
  void PreviewDblClick();
  void OnPreviewPageChanged(int pageNo);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormCreate();
  void ConnectHandlers();
  // Tool bar visibility from the report's button set.
  void ShowButtons(TkboPreviewButtons buttons);
  void FillExportMenu(TkboPreviewButtons buttons);
  // Copies the tool bar's leading commands into the right-click menu.
  void FillRightMenu();
  // Enables or disables a button, releases it and follows it with the menu
  // item copied from it.
  void SetButtonEnabled(QAbstractButton* button, bool value);
  bool HasDrillDownGroups() const;
  // The local file a drop carries, when it carries one and Open is offered.
  QString DroppedFile(const QMimeData* mime) const;
  // The window is named after the report shown.
  void NameAfterReport();
  void SetDrillDown(bool expand);
  QLabel* StatusPanel(int index) const;
  // Shows Text on Panel: one line, and whole on its tool tip.
  static void ShowStatusText(QLabel* panel, const QString& text);
  // Adds Delta to the wheel's rest and answers the whole notches in it.
  int WheelNotches(int delta);

  std::unique_ptr<Ui::TkboPreviewForm> FUi;
  // The right-click menu item copied from each button.
  std::map<QAbstractButton*, QAction*> FMenuItems;
  // The right-click menu's own items; Init appends the copies after them.
  int FRightMenuOwnItems = 0;
  QString FProgramTitle;
  bool FFullScreen = false;
  Qt::WindowStates FSavedWindowState;
  int FWheelRest = 0;
  // Panel 1's text of the moment, and the text it shows without one.
  QString FMessageText, FStandingText;
};
