// The "Tab Order" dialog of dialog pages: the controls of one container that
// take the focus, in tab order, moved up and down. A move changes the
// container's child list and the live controls' focus chain at once; Cancel
// puts both back.
#pragma once

#include <QDialog>
#include <QList>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "ui_kboEditTabOrder.h"

class TObject;
class TkboComponent;
class TkboCustomDesigner;

class TkboTabOrderEditorForm : public QDialog, public Ui::kboEditTabOrder {
 public:
  explicit TkboTabOrderEditorForm(QWidget* parent = nullptr);

  // Lists the container's controls and remembers its child order.
  void Load(TkboComponent* container);
  // Without OK the child order and the focus chain are put back.
  void Apply(int modalResult);
  void UpBClick();
  void DownBClick();

  static std::span<const TkboCaption> Captions();

 private:
  void Exchange(int row, int other);
  // The listed controls' widgets take the focus in list order.
  void ChainFocus();

  TkboComponent* FContainer = nullptr;
  QList<TkboComponent*> FSavedOrder;
};

// The dialog for the designer's first selected object, or its page.
bool kboOpenTabOrderEditor(TkboCustomDesigner& designer, TObject* object);
