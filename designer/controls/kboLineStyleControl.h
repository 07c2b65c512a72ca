// The frame editor's list of the six line styles, the chosen one highlighted.
#pragma once

#include <QWidget>
#include <functional>

class TkboLineStyleControl : public QWidget {
 public:
  explicit TkboLineStyleControl(QWidget* parent = nullptr);

  int Style() const { return FStyle; }
  void SetStyle(int value);

  std::function<void(QWidget* sender)> OnStyleChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int FStyle = 0;
};
