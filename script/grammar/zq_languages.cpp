/*
 * Reads each built-in grammar from the Qt resources and registers its text under the language's
 * name. The first that can't be opened raises an exception, with those before it already
 * registered.
 */
#include "script/grammar/zq_languages.h"

#include <QFile>

#include "platform/kernel/kboException.h"
#include "script/tools/zq_itools.h"

void zqRegisterBuiltInLanguages() {
  // Language names and the files of resources/grammars/ that hold their grammars.
  static constexpr struct {
    const char* Name;
    const char* File;
  } Languages[] = {{"PascalScript", "PascalScript"},
                   {"C++Script", "CppScript"},
                   {"BasicScript", "BasicScript"},
                   {"JScript", "JScript"}};
  for (const auto& language : Languages) {
    // "C++Script" has the file name CppScript, which gives :/kbo/grammars/CppScript.xml.
    QFile file(QStringLiteral(":/kbo/grammars/%1.xml").arg(QLatin1String(language.File)));
    if (!file.open(QIODevice::ReadOnly))
      throw Exception(QStringLiteral("Grammar %1 not found").arg(QLatin1String(language.Name)));
    zqRegisterLanguage(QLatin1String(language.Name), file.readAll());
  }
}
