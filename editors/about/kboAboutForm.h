// The designer's about box: the product, its version, the notice line of
// the current year, and links to the web page and the mail addresses, which
// open through the URL opener and leave the box open.
#pragma once

#include <QDate>
#include <QDialog>
#include <span>

#include "designer/dialogs/kboDialogBase.h"
#include "ui_kboAbout.h"

class TObject;
class TkboCustomDesigner;

class TkboAboutForm : public QDialog, public Ui::kboAbout {
 public:
  // Today: the date whose year the notice shows.
  explicit TkboAboutForm(QWidget* parent = nullptr, QDate today = QDate::currentDate());

  static std::span<const TkboCaption> Captions();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LabelClick(QLabel* label);
};

// The opener the editors' start-up installs for the designer's about command.
bool kboOpenAboutForm(TkboCustomDesigner& designer, TObject* object);
