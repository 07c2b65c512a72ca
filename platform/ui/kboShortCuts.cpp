#include "platform/ui/kboShortCuts.h"

#include <QStringList>

namespace {

struct KeyName {
  int Key;
  const char* Name;
};

// Keys with names of their own; letters and digits are named by themselves
// and the function keys F1 to F12 by their number.
constexpr KeyName kKeyNames[] = {
    {8, "Backspace"}, {9, "Tab"},     {13, "Enter"},  {27, "Esc"},    {32, "Space"},
    {33, "PgUp"},     {34, "PgDn"},   {35, "End"},    {36, "Home"},   {37, "Left"},
    {38, "Up"},       {39, "Right"},  {40, "Down"},   {45, "Ins"},    {46, "Del"},
    {106, "Num *"},   {107, "Num +"}, {109, "Num -"}, {110, "Num ."}, {111, "Num /"},
};

constexpr int kF1 = 112, kF12 = 123;

QString KeyToName(int key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return QString(QChar(key));
  if (key >= kF1 && key <= kF12) return QStringLiteral("F%1").arg(key - kF1 + 1);
  if (key >= 96 && key <= 105) return QStringLiteral("Num %1").arg(key - 96);
  for (const KeyName& k : kKeyNames)
    if (k.Key == key) return QString::fromLatin1(k.Name);
  return QString();
}

int NameToKey(const QString& name) {
  for (int key = 1; key < 256; ++key) {
    const QString n = KeyToName(key);
    if (!n.isEmpty() && n.compare(name, Qt::CaseInsensitive) == 0) return key;
  }
  return 0;
}

struct Modifier {
  TShortCut Bit;
  const char* Name;
};
constexpr Modifier kModifiers[] = {{scCtrl, "Ctrl+"}, {scShift, "Shift+"}, {scAlt, "Alt+"}};

}  // namespace

QString ShortCutToText(TShortCut shortCut) {
  const QString key = KeyToName(shortCut & 0xFF);
  if (key.isEmpty()) return QString();
  QString text;
  for (const Modifier& m : kModifiers)
    if (shortCut & m.Bit) text += QLatin1String(m.Name);
  return text + key;
}

bool TryTextToShortCut(const QString& text, TShortCut& shortCut) {
  QStringView rest(text);
  TShortCut modifiers = 0;
  // Take modifier prefixes, each once, in any order; the rest names the key
  // ("Num +" ends in a plus of its own).
  for (bool found = true; found;) {
    found = false;
    for (const Modifier& m : kModifiers) {
      const QLatin1String name(m.Name);
      if (!(modifiers & m.Bit) && rest.startsWith(name, Qt::CaseInsensitive) && rest.size() > name.size()) {
        modifiers |= m.Bit;
        rest = rest.mid(name.size());
        found = true;
      }
    }
  }
  const int key = NameToKey(rest.toString());
  if (key == 0) return false;
  shortCut = ShortCut(key, modifiers);
  return true;
}
