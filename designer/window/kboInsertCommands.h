// Insertion: the object tool bar with its tool, object and wizard buttons,
// the objects the workspace placed, the band menu and band insertion, the
// child band and the editor of the selected object. Each change is recorded
// as one snapshot.
#pragma once

#include <optional>

#include "model/kernel/kboGeometry.h"

class QAction;
class QActionGroup;
class QMenu;
class QString;
class TkboBand;
class TkboComponent;
class TkboDesignerCore;
class TkboDesignerViews;
class TkboPage;
namespace kbo {
class ClassInfo;
}

class TkboInsertCommands {
 public:
  TkboInsertCommands(TkboDesignerCore& core, TkboDesignerViews& views);
  TkboInsertCommands(const TkboInsertCommands&) = delete;
  TkboInsertCommands& operator=(const TkboInsertCommands&) = delete;

  // Once, when the window is shown: the object and wizard buttons, the band
  // and category menus, the workspace's insertion and drop hooks.
  void CreateInsertionControls();
  // The buttons of the current page's kind.
  void UpdateObjectsToolbar();
  // The object and wizard buttons' texts and hints again: their classes'
  // descriptions follow the interface language.
  void LocalizeObjectButtons();
  TkboPoint GetDefaultObjectSize() const;
  // The workspace's insertion is complete; the object is made.
  void DoInsert();
  // The component editor of the first selected object.
  void DoEdit();
  void SelectToolBClick();
  // An object or category button, or an item of the category menu.
  void ObjectsButtonClick(QAction* sender);
  void ObjectBandBClick();
  void BandsPopupPopup();
  void InsertBandClick(int tag);
  // A band of the class on the current page, placed (a horizontal one at
  // Top when given, else below the others), named and selected alone; null
  // without a page. A band that fails on the way is freed.
  TkboBand* InsertBand(const kbo::ClassInfo* bandClass, bool vertical, std::optional<double> top = {});
  void AddChildMIClick();
  void WizardButtonClick(int tag);
  // A registry object's button by its tag; the tools and the band button
  // that lead the bar are the commands' (cmSelectTool .. cmObjectBand).
  QAction* ObjectButton(int tag) const;
  QMenu* BandsPopup() const { return FBandsPopup; }
  QMenu* ObjectsPopup() const { return FObjectsPopup; }

 private:
  void CreateObjectsToolbar();
  void CreateWizardButtons();
  // The description of the wizard of Index, which its button shows.
  QString WizardHint(int index) const;
  void CreateBandsPopup();
  QAction* AddObjectButton(int imageIndex, const QString& hint, int tag);
  void PressSelectTool();
  void ShowToolWhenClosed(QMenu* menu);
  // Presses the button of what the workspace does: its tool, or the class
  // it is about to insert.
  void ShowWorkspaceTool();
  QAction* ClassButton(const kbo::ClassInfo* cls) const;
  bool EditCancelled(TkboComponent* obj);
  void ShowDialogControlsHint(bool dialogPage);
  // The new page of a subreport, with the paper of the page it was drawn on;
  // false when no page came.
  bool AddSubreportPage(TkboComponent* subreport, TkboPage* source);

  TkboDesignerCore& FCore;
  TkboDesignerViews& FViews;
  QActionGroup* FObjectsGroup = nullptr;
  QMenu* FBandsPopup = nullptr;
  QMenu* FObjectsPopup = nullptr;
  QAction* FDialogControlsHint = nullptr;
};
