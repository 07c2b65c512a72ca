// Statements of the engine_script target on what an object is made of,
// written from the script library's registry (kbofuzz::TScriptCatalog): the
// object itself or a part reached from it through its published parts
// (Memo1.Highlight, Memo1.Highlights.Items[0].Font, BarCode1.Frame, ...) is
// freed, or one of its writable members is set, or one of its methods is
// called, with arguments of each type taken from a small table (zero, one, a
// huge value, each value of an enumeration, nil, another object or part of
// the class, a text that is one of the script's places).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "fuzz/kboFuzz.h"
#include "fuzz/kboFuzzScriptCatalog.h"

namespace kbofuzz {

// A name a statement may start from and the class of what it holds.
struct TRoot {
  QString Name;
  QString Class;
};

class TPartWriter {
 public:
  // Texts: the texts a string takes besides plain ones, such as the
  // expressions that call the script.
  TPartWriter(Input& input, QStringList texts)
      : FIn(input), FCatalog(TScriptCatalog::Get()), FTexts(std::move(texts)) {}

  // A statement on Root or a part of it; Others are what its arguments may
  // name. Empty when the choices found nothing to write.
  QString Statement(const TRoot& root, const std::vector<TRoot>& others);

 private:
  struct TPath {
    QString Text;
    const TScriptClass* Class = nullptr;
  };
  // Root, then down through up to three parts.
  TPath Walk(const TRoot& root, int descend);
  // A path whose class is Class or inherits it, from any of Roots; empty
  // when none was found.
  QString PathOf(const kbo::ClassInfo& cls, const std::vector<TRoot>& roots);
  QString Value(const TScriptType& type, const std::vector<TRoot>& roots);
  QString Arguments(const TScriptMember& member, size_t count, const std::vector<TRoot>& roots);
  const TScriptMember* PickMember(const TScriptClass& cls, bool (*fit)(const TScriptMember&));

  Input& FIn;
  const TScriptCatalog& FCatalog;
  const QStringList FTexts;
};

}  // namespace kbofuzz
