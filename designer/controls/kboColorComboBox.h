// A colour picker that looks like the platform's combo box: a swatch of the
// colour, optionally its name, and the colour selector dropping down under
// it. The click that closed its own selector does not open it again.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/graphics/kboGraphics.h"

class QComboBox;
class TkboColorSelector;

class TkboColorComboBox : public QWidget {
 public:
  explicit TkboColorComboBox(QWidget* parent = nullptr);

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ShowColorName() const { return FShowColorName; }
  void SetShowColorName(bool value);
  // The selector while it is open.
  TkboColorSelector* Selector() const;

  QSize sizeHint() const override;

  std::function<void(QWidget* sender)> OnColorChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Never shown: it lends the box its height and paints its native look.
  QComboBox* FCombo;
  TColor FColor = clNone;
  bool FShowColorName = false;
  bool FIgnoreClick = false;
  QPointer<TkboColorSelector> FSelector;
};
