// Where the designer's clipboard keeps its text: the system clipboard in
// the designer, a plain string in tests and the fuzz target.
#pragma once

#include <QString>

class TkboClipboardText {
 public:
  virtual ~TkboClipboardText() = default;
  // The text on the clipboard; empty when it holds none.
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
};

// The system clipboard, as plain text.
class TkboSystemClipboardText : public TkboClipboardText {
 public:
  QString Text() const override;
  void SetText(const QString& text) override;
};

class TkboMemoryClipboardText : public TkboClipboardText {
 public:
  QString Text() const override { return FText; }
  void SetText(const QString& text) override { FText = text; }

 private:
  QString FText;
};
