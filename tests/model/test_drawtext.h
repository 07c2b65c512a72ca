// A text layout for the model's tests: each line of the text is one display
// line Step pixels high and 10 pixels a character wide; the layout records
// the calls it gets ("Lock", "SetText" ...) and raises from the one named
// FailOn. TTestSharedDrawText installs one as the shared layout while it
// lives.
#pragma once

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/bases/kboCustomDrawText.h"
#include "platform/kernel/kboException.h"

class TTestDrawText : public TkboCustomDrawText {
 public:
  QStringList Calls;
  // Lock calls less Unlock calls.
  int Depth = 0;
  QString FailOn;
  double Step = 10;
  TRect Bounds, ClipRect;
  QStringList Lines;
  TCutPlace Cut;

  void Lock() override {
    Call(QStringLiteral("Lock"));
    ++Depth;
  }
  void Unlock() override {
    --Depth;
    Calls << QStringLiteral("Unlock");
  }
  void SetFont(const TFont&) override { Call(QStringLiteral("SetFont")); }
  void SetOptions(bool, bool, bool, bool, bool, bool, int) override { Call(QStringLiteral("SetOptions")); }
  void SetGaps(double, double, double) override { Call(QStringLiteral("SetGaps")); }
  void SetDimensions(const TRect& textRect, const TRect& clipRect, double, double, double) override {
    Call(QStringLiteral("SetDimensions"));
    Bounds = textRect;
    ClipRect = clipRect;
  }
  void SetText(const TStrings& text, bool) override {
    Call(QStringLiteral("SetText"));
    Lines.clear();
    for (int i = 0; i < text.Count(); ++i) Lines << text[i];
  }
  void SetParaBreaks(bool, bool) override { Call(QStringLiteral("SetParaBreaks")); }
  void DrawText(TCanvas*, TkboHAlign, TkboVAlign) override { Call(QStringLiteral("DrawText")); }
  double LineHeight() const override { return Step; }
  double CalcHeight() const override { return Step * double(Lines.size()); }
  double CalcWidth() override {
    Call(QStringLiteral("CalcWidth"));
    qsizetype widest = 0;
    for (const QString& line : Lines) widest = std::max(widest, line.size());
    return 10.0 * double(widest);
  }
  double UnusedSpace() const override {
    const double height = Bounds.Bottom - Bounds.Top + 1;
    const double n = std::trunc(height / Step);
    return n == 0 ? 0 : height - n * Step;
  }
  void GetOutBoundsText(bool& paraBreak, QString& rest) override {
    Call(QStringLiteral("GetOutBoundsText"));
    paraBreak = false;
    const auto fit = qsizetype(std::min(double(Lines.size()), std::trunc((Bounds.Height() + 1) / Step)));
    rest = Joined(Lines.mid(fit));
    Cut = fit < Lines.size() ? TCutPlace{int(fit), 0, QString()} : TCutPlace{};
    Lines = Lines.mid(0, fit);
  }
  // Whole lines are cut: the rest begins at the start of a line given.
  TCutPlace CutPlace() const override { return Cut; }
  QString GetInBoundsText() const override { return Joined(Lines); }
  QString GetText() const override { return Lines.join(QStringLiteral("\r\n")); }
  QString DeleteTags(const QString& text) override { return text; }

 private:
  void Call(const QString& name) {
    Calls << name;
    if (name == FailOn) throw Exception(QStringLiteral("layout failed in ") + name);
  }
  static QString Joined(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
  }
};

class TTestSharedDrawText {
 public:
  TTestSharedDrawText() : FOld(kboSharedDrawText()) { kboSetSharedDrawText(&Layout); }
  ~TTestSharedDrawText() { kboSetSharedDrawText(FOld); }
  TTestSharedDrawText(const TTestSharedDrawText&) = delete;
  TTestSharedDrawText& operator=(const TTestSharedDrawText&) = delete;
  TTestDrawText Layout;

 private:
  TkboCustomDrawText* FOld;
};
