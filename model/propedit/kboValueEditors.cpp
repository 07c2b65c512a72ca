// The editors of numbers, characters, modal results, shortcuts, dates and
// times, and the registration of the base editors.
#include <array>

#include "model/bases/kboRegistries.h"
#include "model/propedit/kboPropertyEditors.h"
#include "platform/graphics/kboFont.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/ui/kboShortCuts.h"
#include "platform/values/kboUtf8.h"

KBO_CLASS_INFO(TkboIntegerProperty, c) {}
KBO_CLASS_INFO(TkboFloatProperty, c) {}
KBO_CLASS_INFO(TkboCharProperty, c) {}
KBO_CLASS_INFO(TkboStringProperty, c) {}
KBO_CLASS_INFO(TkboNameProperty, c) {}
KBO_CLASS_INFO(TkboModalResultProperty, c) {}
KBO_CLASS_INFO(TkboShortCutProperty, c) {}
KBO_CLASS_INFO(TkboDateTimeProperty, c) {}
KBO_CLASS_INFO(TkboDateProperty, c) {}
KBO_CLASS_INFO(TkboTimeProperty, c) {}

namespace {

// The character range of character properties.
constexpr int kMaxCharCode = 255;

// The place of a name is the stored value, so mrNone is 0, mrAbort is 3 and mrYesToAll is 10.
// Moving or inserting a name would change what existing numbers show as.
const std::array<const char*, 11> kModalResultNames = {"mrNone",  "mrOk",      "mrCancel",  "mrAbort",
                                                       "mrRetry", "mrIgnore",  "mrYes",     "mrNo",
                                                       "mrAll",   "mrNoToAll", "mrYesToAll"};

// A date or time of a text in the inspector's settings; empty text is 0.
template <class Try>
TDateTime ReadDateTime(const QString& text, Try tryRead, const char* what) {
  if (text.isEmpty()) return 0;
  TDateTime value = 0;
  // Throws before the caller reaches its SetFloatValue, so a text that can't be read leaves the
  // property as it was.
  if (!tryRead(text, value, kboInspectorFormatSettings()))
    throw EConvertError(QStringLiteral("\"%1\" is not a valid %2").arg(text, QLatin1String(what)));
  return value;
}

// Zero shows as empty text, which ReadDateTime turns back into 0. Midnight is 0 as a time, so a
// time property at midnight shows as empty too.
QString ShowDateTime(TDateTime value, const char* format) {
  return value == 0 ? QString() : FormatDateTime(QLatin1String(format), value, kboInspectorFormatSettings());
}

}  // namespace

// ---- Names --------------------------------------------------------------

void TkboNameProperty::SetValue(const QString& value) {
  if (value.isEmpty()) throw EPropertyError(QStringLiteral("The name can't be empty"));
  SetStrValue(value);
}

// ---- Numbers ------------------------------------------------------------

QString TkboIntegerProperty::GetValue() const { return IntToStr(GetOrdValue()); }

void TkboIntegerProperty::SetValue(const QString& value) {
  // The text of a 64-bit property may hold a number such as 5000000000, which 32 bits can't.
  // Objects sharing a row have properties of one kind, so a single check serves them together.
  SetOrdValue(GetPropInfo()->Kind == kbo::TypeKind::Int64 ? StrToInt64(value) : StrToInt(value));
}

QString TkboFloatProperty::GetValue() const {
  return FloatToStr(GetFloatValue(), kboInspectorFormatSettings());
}

void TkboFloatProperty::SetValue(const QString& value) { SetFloatValue(kboInspectorStrToFloat(value)); }

// ---- Characters ---------------------------------------------------------

QString TkboCharProperty::GetValue() const {
  const int64_t code = GetOrdValue();
  // Blanks and control characters would not show.
  if (code <= 32) return QStringLiteral("#%1").arg(code);
  return QString(QChar(char16_t(code)));
}

// Takes empty text as code 0, a single character as itself, and # with digits as a code: A and #65
// both give 65. The single character is tried first, so # alone means the character 35, and 5
// means the character 53, not code 5.
void TkboCharProperty::SetValue(const QString& value) {
  int code = 0;
  if (value.isEmpty()) {
    code = 0;
  } else if (const std::u32string points = kboToCodePoints(value); points.size() == 1) {
    code = int(points.front());
  } else if (value.startsWith(u'#') && value.size() <= 256) {
    // Digits only: no sign, no blank, no hexadecimal.
    const QStringView digits = QStringView(value).mid(1);
    bool ok = !digits.isEmpty();
    for (QChar c : digits) ok = ok && c >= u'0' && c <= u'9';
    // toInt clears ok when the number overflows, as with #99999999999, and returns 0. Without the
    // second test of ok that 0 would pass for a valid code.
    code = ok ? digits.toInt(&ok) : -1;
    if (!ok) InvalidValue();
  } else {
    InvalidValue();
  }
  // A wider code would be cut short by the property.
  if (code < 0 || code > kMaxCharCode) InvalidValue();
  SetOrdValue(code);
}

// ---- Modal results ------------------------------------------------------

QString TkboModalResultProperty::GetValue() const {
  const int64_t value = GetOrdValue();
  // A number beyond the table, such as 11, or a negative one has no name and is shown in digits.
  if (value >= 0 && value < int64_t(kModalResultNames.size())) return QLatin1String(kModalResultNames[value]);
  return IntToStr(value);
}

void TkboModalResultProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  for (const char* name : kModalResultNames) AddValue(QLatin1String(name));
}

void TkboModalResultProperty::SetValue(const QString& value) {
  // Names are tried before numbers and in any letter case, so mrok stores 1. Other text goes
  // through the integer editor, which is how a result beyond the table, such as 12, can be
  // entered.
  for (size_t i = 0; i < kModalResultNames.size(); ++i)
    if (value.compare(QLatin1String(kModalResultNames[i]), Qt::CaseInsensitive) == 0) {
      SetOrdValue(int64_t(i));
      return;
    }
  // Empty text becomes 0, the same as mrNone.
  TkboIntegerProperty::SetValue(value.isEmpty() ? QStringLiteral("0") : value);
}

// ---- Shortcuts ----------------------------------------------------------

namespace {
const QLatin1String kNoShortCut("(None)");
}

QString TkboShortCutProperty::GetValue() const {
  const auto value = TShortCut(GetOrdValue());
  if (value == 0) return kNoShortCut;
  const QString text = ShortCutToText(value);
  // A code that has no key text still shows, as its number, rather than as an empty value.
  return text.isEmpty() ? IntToStr(value) : text;
}

void TkboShortCutProperty::GetValues() {
  TkboPropertyEditor::GetValues();
  AddValue(kNoShortCut);
  // Gives 52 entries, Ctrl with A to Z and then Ctrl and Alt with the same letters. The casts keep
  // the elements of the braced list at one type, which the loop needs.
  for (TShortCut modifiers : {scCtrl, TShortCut(scCtrl | scAlt)})
    for (int key = 'A'; key <= 'Z'; ++key) AddValue(ShortCutToText(ShortCut(key, modifiers)));
  // The twelve function keys have the codes 112 to 123; with four modifier choices they make 48
  // entries.
  constexpr int F1 = 112;
  for (TShortCut modifiers : {TShortCut(0), scCtrl, scShift, TShortCut(scCtrl | scShift)})
    for (int key = F1; key < F1 + 12; ++key) AddValue(ShortCutToText(ShortCut(key, modifiers)));
  constexpr int Backspace = 8, Ins = 45, Del = 46;
  for (int key : {Ins, Del})
    for (TShortCut modifiers : {TShortCut(0), scShift, scCtrl})
      AddValue(ShortCutToText(ShortCut(key, modifiers)));
  AddValue(ShortCutToText(ShortCut(Backspace, scAlt)));
  AddValue(ShortCutToText(ShortCut(Backspace, scShift | scAlt)));
}

void TkboShortCutProperty::SetValue(const QString& value) {
  // Stays 0 for empty text and (None), which are tested first so that they never reach the parser.
  TShortCut shortCut = 0;
  if (!value.isEmpty() && value.compare(kNoShortCut, Qt::CaseInsensitive) != 0 &&
      !TryTextToShortCut(value, shortCut))
    InvalidValue();
  SetOrdValue(shortCut);
}

// ---- Dates and times ----------------------------------------------------

QString TkboDateTimeProperty::GetValue() const {
  const TDateTime value = GetFloatValue();
  return value == 0 ? QString() : DateTimeToStr(value, kboInspectorFormatSettings());
}

void TkboDateTimeProperty::SetValue(const QString& value) {
  SetFloatValue(ReadDateTime(
      value,
      [](const QString& s, TDateTime& v, const TFormatSettings& fs) { return TryStrToDateTime(s, v, fs); },
      "date and time"));
}

// The format ddddd stands for the short date of the settings, so a time of day in the value is not
// shown.
QString TkboDateProperty::GetValue() const { return ShowDateTime(GetFloatValue(), "ddddd"); }

void TkboDateProperty::SetValue(const QString& value) {
  SetFloatValue(ReadDateTime(
      value, [](const QString& s, TDateTime& v, const TFormatSettings& fs) { return TryStrToDate(s, v, fs); },
      "date"));
}

// The format tt stands for the long time of the settings, so a date in the value is not shown.
QString TkboTimeProperty::GetValue() const { return ShowDateTime(GetFloatValue(), "tt"); }

void TkboTimeProperty::SetValue(const QString& value) {
  SetFloatValue(ReadDateTime(
      value, [](const QString& s, TDateTime& v, const TFormatSettings& fs) { return TryStrToTime(s, v, fs); },
      "time"));
}

// ---- Registration -------------------------------------------------------

void kboRegisterBaseEditors() {
  struct Entry {
    const char* Type;  // empty: any type
    const kbo::ClassInfo* Class;
    const char* Name;  // empty: any property
    const kbo::ClassInfo& Editor;
  };
  const Entry entries[] = {
      {"String", nullptr, "Name", TkboNameProperty::StaticClassInfo()},
      {"TColor", nullptr, "", TkboColorProperty::StaticClassInfo()},
      {"TFont", nullptr, "", TkboFontProperty::StaticClassInfo()},
      {"String", &TFont::StaticClassInfo(), "Name", TkboFontNameProperty::StaticClassInfo()},
      {"Integer", &TFont::StaticClassInfo(), "Charset", TkboFontCharsetProperty::StaticClassInfo()},
      {"TModalResult", nullptr, "", TkboModalResultProperty::StaticClassInfo()},
      {"TShortCut", nullptr, "", TkboShortCutProperty::StaticClassInfo()},
      {"TCursor", nullptr, "", TkboCursorProperty::StaticClassInfo()},
      {"TDateTime", nullptr, "", TkboDateTimeProperty::StaticClassInfo()},
      {"TDate", nullptr, "", TkboDateProperty::StaticClassInfo()},
      {"TTime", nullptr, "", TkboTimeProperty::StaticClassInfo()},
  };
  // Editor is a reference, so its address is that of the static class info and outlives this local
  // array.
  for (const Entry& e : entries)
    kboPropertyEditors().Register(QLatin1String(e.Type), e.Class, QLatin1String(e.Name), &e.Editor);
}
