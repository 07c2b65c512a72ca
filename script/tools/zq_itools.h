// Free routines of the script engine: the language registry, the type
// helpers, literal conversion, method declarations and position texts.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/kernel/kboTypes.h"
#include "script/core/zq_itypes.h"

class TStrings;
class TzqScript;
class TzqCustomVariable;

// ---- languages: name and grammar text, names compared without case ----
// Replaces the entry of that name (taking the new spelling) or appends one.
void zqRegisterLanguage(const QString& name, const QByteArray& grammar);
// Raises "Language '%s' not found" (SLangNotFound) for an unknown name.
QByteArray zqGetLanguage(const QString& name);
// The names in registration order, without those starting with "@".
void zqGetLanguageList(TStrings& list);
// Empties the registry (at shut-down).
void zqClearLanguages();

// ---- types ----
// The type of the item of that name in the script or its parents; fvtClass
// when there is none (so also for an empty name).
TzqVarType zqStrToVarType(const QString& typeName, const TzqScript* script);
// Both names are class registrations of the script and Name2's class is
// Name1's or derives from it.
bool zqClassesCompatible(const QString& name1, const QString& name2, const TzqScript* script);
// Whether a value of T2 fits where T1 receives it (not symmetric).
bool zqTypesCompatible(const TzqTypeDesc& t1, const TzqTypeDesc& t2, const TzqScript* script);
// zqTypesCompatible, except that a float never goes into an integer.
bool zqAssignCompatible(const TzqCustomVariable* dest, const TzqCustomVariable* source,
                        const TzqScript* script);

// ---- conversions ----
// An Integer when the value fits one, else an Int64.
Variant zqIntToVariant(int64_t value);
// A literal as the lexer returns it: '' quoted text, an integer (Int32 when
// it fits, else Int64; "$" for hex) or a double read with "." whatever the
// locale; empty text is Null. Raises EConvertError for anything else.
Variant zqLiteralToVariant(const QByteArray& text);

// ---- declarations ----
// An item (owned by the caller) with one TzqParamItem per parameter, from a
// declaration such as "function Format(Fmt: String; Args: array): String".
TzqCustomVariable* zqParseDeclaration(const QString& syntax, TzqScript* script);

// ---- positions ----
// "line:column" as (X column, Y line); (0, 0) for empty text. Raises
// EConvertError for text of another form.
TPoint zqPosToPoint(const QString& pos);
