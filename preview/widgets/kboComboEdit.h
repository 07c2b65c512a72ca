// An edit line with a small button at its right end, used by the editor
// dialogs for expressions and codes. Enter and Escape reach the dialog's
// default and cancel buttons before the line handles them.
#pragma once

#include <QComboBox>
#include <QPixmap>
#include <functional>

class QToolButton;

class TkboComboEdit : public QComboBox {
  Q_OBJECT
 public:
  explicit TkboComboEdit(QWidget* parent = nullptr);

  bool ButtonEnabled() const { return FButtonEnabled; }
  void SetButtonEnabled(bool value);
  QPixmap Glyph() const { return FGlyph; }
  void SetGlyph(const QPixmap& value);
  QString ButtonHint() const;
  void SetButtonHint(const QString& value);
  std::function<void(QObject* sender)> OnButtonClick;

  QWidget* Panel() const { return FPanel; }
  QToolButton* Button() const { return FButton; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The panel's place from the size: a square 4 pixels smaller than the
  // height, 2 pixels inside the top and right edges.
  void PlacePanel();
  void ButtonClick();

  QWidget* FPanel;
  QToolButton* FButton;
  QPixmap FGlyph;
  bool FButtonEnabled = true;
};
