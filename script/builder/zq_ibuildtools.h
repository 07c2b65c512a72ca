// What the builder's files share: reading elements of the intermediate
// program, which is outside input when it comes from a stream, so every
// child is checked before use.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "script/core/zq_iconst.h"
#include "script/core/zq_iitems.h"
#include "script/xml/zq_xml.h"

namespace zqbuild {

// What is built is freed when an error leaves before its owner takes it.
struct Freer {
  void operator()(TObject* o) const { TObject::Free(o); }
};
template <class T>
using Owned = std::unique_ptr<T, Freer>;

// A malformed intermediate program is a compile error, never a crash.
[[noreturn]] inline void Malformed(const TzqXMLItem* e) {
  throw EzqScriptError(
      QStringLiteral("Invalid intermediate program: <%1>").arg(QString::fromUtf8(e->Name())));
}

[[noreturn]] inline void Fail(const QString& message) { throw EzqScriptError(message); }

// Message followed by Name between apostrophes.
[[noreturn]] inline void FailNamed(const QString& message, const QString& name) {
  Fail(message + u'\'' + name + u'\'');
}

inline const TzqScriptMessages& M() { return zqScriptMessages(); }

inline QByteArray Kind(const TzqXMLItem* e) { return e->Name().toLower(); }
inline bool Is(const TzqXMLItem* e, const char* kind) { return Kind(e) == kind; }
inline QString Text(const TzqXMLItem* e) { return QString::fromUtf8(e->Prop("text")); }

// Child Index, which must exist (and be of Kind when one is given).
inline TzqXMLItem* Child(const TzqXMLItem* e, int index, const char* kind = nullptr) {
  if (index < 0 || index >= e->Count()) Malformed(e);
  TzqXMLItem* c = e->Items(index);
  if (kind && !Is(c, kind)) Malformed(c);
  return c;
}

}  // namespace zqbuild
