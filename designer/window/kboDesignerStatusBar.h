// The designer's status line: panel 0 names the units, panel 1 draws the
// position, size or scale of the selection or drag (or the code editor's
// caret) after their glyphs, panel 2 describes the selection. A double click
// reaches the designer only when the press before it was on panel 0.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>

class TkboDesignerStatusBar : public QWidget {
 public:
  explicit TkboDesignerStatusBar(QWidget* parent, bool highDpi);

  void SetUnitsText(const QString& text);
  QString UnitsText() const { return FUnits->text(); }
  // Position, size and the third (scale) text of panel 1.
  using TTexts = std::array<QString, 3>;
  const TTexts& PositionTexts() const { return FTexts; }
  void SetPositionTexts(const TTexts& texts);
  void SetSelectionText(const QString& text);
  QString SelectionText() const { return FSelection->text(); }
  // Panel 1, owner-drawn.
  QWidget* PositionPanel() const { return FPosition; }

  std::function<void()> OnUnitsDblClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QLabel* FUnits;
  QWidget* FPosition;
  QLabel* FSelection;
  TTexts FTexts;
};
