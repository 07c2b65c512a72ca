// Helpers of the translator tests: one translation of a source text, and a
// dump of intermediate programs without their positions.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

#include "platform/io/kboStreams.h"
#include "script/core/zq_iinterpreter.h"
#include "script/translator/zq_iilparser.h"
#include "script/xml/zq_xml.h"
#include "tests/script/zq_test_util.h"

struct Translation {
  bool Ok = false;
  QString Message, Position, Unit;
  QByteArray Saved;  // the saved intermediate program; empty when not Ok
};

// Translates Source with the grammar of Language for Script.
inline Translation TranslateWith(TzqScript& script, const QString& language, const QByteArray& source) {
  TzqILParser parser(&script);
  parser.LoadGrammar(language);
  Translation t;
  t.Ok = parser.TranslateSource(source);
  t.Message = script.ErrorMsg;
  t.Position = script.ErrorPos;
  t.Unit = script.ErrorUnit;
  if (t.Ok) {
    TMemoryStream out;
    parser.ILDocument()->SaveToStream(out);
    t.Saved = out.Data();
  }
  return t;
}

inline Translation Translate(const QString& language, const QByteArray& source) {
  Owned<TzqScript> script(kbo::Create<TzqScript>(nullptr));
  return TranslateWith(*script, language, source);
}

// name, "=" and the text attribute when there is one, children in
// parentheses; positions left out.
inline QByteArray Shape(const TzqXMLItem* item) {
  QByteArray s = item->Name();
  if (item->HasProp("text")) s += '=' + item->Prop("text");
  if (item->HasProp("unit")) s += '=' + item->Prop("unit");
  if (item->Count() > 0) {
    s += '(';
    for (int i = 0; i < item->Count(); ++i) s += (i ? " " : "") + Shape(item->Items(i));
    s += ')';
  }
  return s;
}

// The shape of a saved program's children, without the types at its end.
inline std::string ProgramShape(const QByteArray& saved) {
  TMemoryStream stream(saved);
  TzqXMLDocument doc;
  doc.LoadFromStream(stream);
  QByteArray s;
  for (int i = 0; i + 1 < doc.Root()->Count(); ++i) s += (i ? " " : "") + Shape(doc.Root()->Items(i));
  return s.toStdString();
}
