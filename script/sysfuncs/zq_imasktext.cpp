/*
 * Splits an edit mask into its body, literal flag and blank, then walks the body once while a
 * second index moves through the value. Both texts are handled as code points, so one character
 * fills one place. ReadFields leaves the escapes in the body, because the walk must still tell an
 * escaped character from a placeholder. Mask "(000) 000;0;_" with value "12345" gives "(123) 45_".
 */
#include "script/sysfuncs/zq_imasktext.h"

#include <string>

#include "platform/values/kboUtf8.h"

namespace {

enum class CaseRule { AsTyped, Upper, Lower };

struct Mask {
  std::u32string Body;  // the first field, with its escapes
  bool ValueHasLiterals = true;
  char32_t Blank = U' ';
};

// Splits the mask at its unescaped ";" into its three fields.
Mask ReadFields(const std::u32string& text) {
  Mask mask;
  size_t i = 0;
  for (; i < text.size() && text[i] != U';'; ++i) {
    // Copies the backslash here and the character after it below, so "\;" stays in the body
    // instead of ending it; a backslash at the very end is copied alone.
    if (text[i] == U'\\' && i + 1 < text.size()) mask.Body += text[i++];
    mask.Body += text[i];
  }
  if (i >= text.size()) return mask;
  const size_t save = ++i;
  while (i < text.size() && text[i] != U';') ++i;
  // The first character decides, and an empty field keeps the default: "00;;_" still expects
  // literals and has the blank "_".
  if (i > save) mask.ValueHasLiterals = text[save] != U'0';
  if (i + 1 < text.size()) mask.Blank = text[i + 1];
  return mask;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Whether a character suits the placeholder.
bool Fits(char32_t placeholder, char32_t c) {
  switch (placeholder) {
    case U'0':
    case U'9':
      return IsDigit(c);
    case U'#':
      return IsDigit(c) || c == U'+' || c == U'-';
    case U'L':
    case U'l':
      return QChar::isLetter(c);
    case U'A':
    case U'a':
      return QChar::isLetterOrNumber(c);
    default:  // C, c
      return true;
  }
}

bool IsPlaceholder(char32_t c) {
  return std::u32string_view(U"09#LlAaCc").find(c) != std::u32string_view::npos;
}

char32_t Cased(char32_t c, CaseRule rule) {
  switch (rule) {
    case CaseRule::Upper:
      return QChar::toUpper(c);
    case CaseRule::Lower:
      return QChar::toLower(c);
    default:
      return c;
  }
}

}  // namespace

QString zqFormatMaskText(const QString& editMask, const QString& value) {
  if (editMask.isEmpty()) return value;
  const Mask mask = ReadFields(kboToCodePoints(editMask));
  const std::u32string input = kboToCodePoints(value);
  std::u32string out;
  size_t next = 0;  // the next character of the value
  CaseRule rule = CaseRule::AsTyped;
  const std::u32string& body = mask.Body;
  for (size_t i = 0; i < body.size(); ++i) {
    const char32_t m = body[i];
    if (m == U'>') {
      rule = CaseRule::Upper;
    } else if (m == U'<') {
      // The ">" has to be seen and skipped here, or the next round would read it as a switch to
      // upper case.
      const bool reset = i + 1 < body.size() && body[i + 1] == U'>';
      rule = reset ? CaseRule::AsTyped : CaseRule::Lower;
      i += reset ? 1 : 0;
    } else if (m == U'!') {
      // The direction of typing, which formatting has no use for.
    } else if (IsPlaceholder(m)) {
      const bool has = next < input.size();
      const char32_t c = has ? input[next] : mask.Blank;
      next += has ? 1 : 0;
      out += has && Fits(m, c) ? Cased(c, rule) : mask.Blank;
    } else {
      const char32_t literal = m == U'\\' && i + 1 < body.size() ? body[++i] : m;
      // With mask "00/00" both "12/34" and "1234" give "12/34": the slash of the value is passed
      // over when it is there, and nothing is used up when it is not.
      if (mask.ValueHasLiterals && next < input.size() && input[next] == literal) ++next;
      out += literal;
    }
  }
  return kboFromCodePoints(out);
}
