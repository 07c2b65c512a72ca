// The process-wide registry of script languages.
#include <utility>
#include <vector>

#include "platform/kernel/kboStringList.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboUtf8.h"
#include "script/core/zq_iconst.h"
#include "script/tools/zq_itools.h"

namespace {

// Keeps the grammars of the whole process in one list, in registration order. Registering and
// fetching look a name up by the same search without case, so a name has at most one entry.
struct Language {
  QString Name;
  QByteArray Grammar;
};

std::vector<Language>& Languages() {
  // Built on the first call, so registration works even from static initialisers that run early.
  static std::vector<Language> languages;
  return languages;
}

// The pointer leads into the vector: it holds only until the next registration or clearing.
Language* FindLanguage(const QString& name) {
  for (Language& language : Languages())
    if (Utf8SameText(language.Name, name)) return &language;
  return nullptr;
}

}  // namespace

void zqRegisterLanguage(const QString& name, const QByteArray& grammar) {
  if (Language* language = FindLanguage(name))
    *language = Language{name, grammar};
  else
    Languages().push_back(Language{name, grammar});
}

QByteArray zqGetLanguage(const QString& name) {
  if (const Language* language = FindLanguage(name)) return language->Grammar;
  throw Exception(Format(zqScriptMessages().SLangNotFound, {Variant(name)}));
}

void zqGetLanguageList(TStrings& list) {
  list.Clear();
  // Names left out here can still be fetched with zqGetLanguage.
  for (const Language& language : Languages())
    if (!language.Name.isEmpty() && !language.Name.startsWith(u'@')) list.Add(language.Name);
}

void zqClearLanguages() { Languages().clear(); }
