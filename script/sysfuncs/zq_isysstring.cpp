// The string functions. Positions and lengths count characters (code points
// of the UTF-8 text) from 1; Chr, Ord and SetLength work on bytes.
#include <QByteArray>
#include <climits>

#include "platform/values/kboUtf8.h"
#include "script/core/zq_ivalues.h"
#include "script/sysfuncs/zq_isysargs.h"
#include "script/sysfuncs/zq_isysfunctions.h"

using namespace zqsys;

namespace {

// An array's count is that of its first dimension; anything else counts the
// characters of its text form.
Variant LengthOf(TzqMethodHelper* c) {
  const Variant v = Arg(c, 0);
  if (VarIsArray(v)) return Variant(VarArrayHighBound(v, 1) - VarArrayLowBound(v, 1) + 1);
  return Variant(Utf8Length(v.AsString()));
}

Variant Deleted(TzqMethodHelper* c) {
  QString s = TextArg(c, 0);
  Utf8Delete(s, IntArg(c, 1), IntArg(c, 2));
  c->SetParamValue(0, Variant(s));
  return Null();
}

Variant Inserted(TzqMethodHelper* c) {
  zqCheckJoinedText(Arg(c, 0), Arg(c, 1));
  QString target = TextArg(c, 1);
  Utf8Insert(TextArg(c, 0), target, IntArg(c, 2));
  c->SetParamValue(1, Variant(target));
  return Null();
}

Variant CharOf(TzqMethodHelper* c) {
  return Variant::FromUtf8(QByteArray(1, char(Arg(c, 0).AsInt64() & 0xFF)));
}

// The first byte of the text form; 0 for an empty text.
Variant CodeOf(TzqMethodHelper* c) {
  const QByteArray bytes = Arg(c, 0).AsUtf8();
  return Variant(bytes.isEmpty() ? 0 : int(uint8_t(bytes[0])));
}

// A size a script asked for: refused past the cap instead of exhausting memory.
void CheckSize(int64_t size, int64_t cap, const char* what) {
  if (size > cap)
    throw EzqScriptError(QStringLiteral("SetLength: %1 %2 is more than the %3 a script may have")
                             .arg(size)
                             .arg(QLatin1String(what))
                             .arg(cap));
}

// A text gets L bytes (cut, or padded with blanks); an array the high
// bound L - 1 in its last dimension.
Variant Resized(TzqMethodHelper* c) {
  Variant v = Arg(c, 0);
  const int length = IntArg(c, 1);
  if (v.IsString()) {
    CheckSize(length, zqScriptLimits().TextBytes, "bytes");
    zqCheckRunGrowth(length);
    QByteArray bytes = v.AsUtf8();
    const qsizetype wanted = qMax(length, 0);
    if (wanted < bytes.size())
      bytes.truncate(wanted);
    else
      bytes.append(wanted - bytes.size(), ' ');
    v = Variant::FromUtf8(bytes);
  } else {
    const int dims = VarArrayDimCount(v);
    if (dims == 0) throw EVariantInvalidOpError(QStringLiteral("SetLength needs a text or an array"));
    // The low bound stays; a length below what it allows leaves no element.
    const int64_t low = VarArrayLowBound(v, dims);
    const int64_t high = qMax(int64_t(length) - 1, low - 1);
    int64_t elements = high - low + 1;
    for (int d = 1; d < dims; ++d) elements *= int64_t(VarArrayHighBound(v, d)) - VarArrayLowBound(v, d) + 1;
    CheckSize(elements, zqScriptLimits().ArrayElements, "elements");
    zqCheckRunGrowth(elements * int64_t(sizeof(Variant)));
    VarArrayRedim(v, int(qMax<int64_t>(high, INT_MIN)));
  }
  c->SetParamValue(0, v);
  return Null();
}

const NamedOperation StringOperations[] = {
    {"LENGTH", LengthOf},
    {"COPY", [](TzqMethodHelper* c) { return Variant(Utf8Copy(TextArg(c, 0), IntArg(c, 1), IntArg(c, 2))); }},
    {"POS", [](TzqMethodHelper* c) { return Variant(Utf8Pos(TextArg(c, 0), TextArg(c, 1))); }},
    {"DELETE", Deleted},
    {"DELETESTR", Deleted},
    {"INSERT", Inserted},
    {"UPPERCASE", [](TzqMethodHelper* c) { return Variant(Utf8UpperCase(TextArg(c, 0))); }},
    {"LOWERCASE", [](TzqMethodHelper* c) { return Variant(Utf8LowerCase(TextArg(c, 0))); }},
    {"TRIM", [](TzqMethodHelper* c) { return Variant(Utf8Trim(TextArg(c, 0))); }},
    {"NAMECASE", [](TzqMethodHelper* c) { return Variant(Utf8NameCase(TextArg(c, 0))); }},
    {"COMPARETEXT",
     [](TzqMethodHelper* c) { return Variant(Utf8CompareText(TextArg(c, 0), TextArg(c, 1))); }},
    {"CHR", CharOf},
    {"ORD", CodeOf},
    {"SETLENGTH", Resized},
};

}  // namespace

Variant TzqSysFunctions::CallString(const QString& name, TzqMethodHelper* caller) {
  return Dispatch(StringOperations, name, caller);
}
