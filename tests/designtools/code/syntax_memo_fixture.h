// A code editor on given lines, for the editor's tests: its text, caret and
// selection read back, and keys sent as a user types them.
#pragma once

#include <QKeyEvent>
#include <QStringList>
#include <cctype>
#include <memory>
#include <string>

#include "designtools/code/kboSyntaxMemo.h"
#include "platform/kernel/kboStringList.h"
#include "tests/designer/synthetic_input.h"

namespace syntax_memo_test {

// One key press: a Qt key, its modifiers and the text it types.
struct Key {
  int Code;
  Qt::KeyboardModifiers Mods = Qt::NoModifier;
  QString Text = {};
};

inline std::unique_ptr<TkboSyntaxMemo> MakeMemo(const QStringList& lines, const QString& syntax = {}) {
  auto memo = std::make_unique<TkboSyntaxMemo>();
  memo->resize(400, 300);
  memo->show();  // lays out the visible lines and columns
  if (!syntax.isEmpty()) memo->SetSyntax(syntax);
  TStringList list;
  list.AddStrings(lines);
  memo->SetLines(list);
  return memo;
}

// A table case's description as a test name.
inline std::string CaseName(const char* what) {
  std::string name = what;
  for (char& ch : name)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

inline QStringList LinesOf(const TkboSyntaxMemo& memo) { return memo.Model().Lines().ToQStringList(); }

inline void Press(TkboSyntaxMemo& memo, const Key& key) {
  synthetic_input::KeyClick(&memo, key.Code, key.Mods, key.Text);
}

// The keys that type Text, one character each.
inline std::vector<Key> Typed(const QString& text) {
  std::vector<Key> keys;
  for (const QChar c : text) keys.push_back({c.toUpper().unicode(), Qt::NoModifier, QString(c)});
  return keys;
}

}  // namespace syntax_memo_test
