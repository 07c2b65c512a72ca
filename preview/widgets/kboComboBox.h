// The combo box that the library's forms name by class: the preview's zoom
// box and the designer's scale, size and style boxes. Its one addition,
// ListWidth, is kept only so that the forms that set it load: it always
// reads 0 and changes nothing.
#pragma once

#include <QComboBox>

class TkboComboBox : public QComboBox {
  Q_OBJECT
  Q_PROPERTY(int ListWidth READ ListWidth WRITE SetListWidth)
 public:
  explicit TkboComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

  int ListWidth() const { return FListWidth; }
  // Takes effect only while the stored width is not 0, which it always is.
  void SetListWidth(int value) {
    if (FListWidth != 0) FListWidth = value;
  }

 private:
  int FListWidth = 0;
};
