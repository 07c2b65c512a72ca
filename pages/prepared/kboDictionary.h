// The short names under which prepared pages refer to their source objects:
// each name maps to the source object and its path ("Page<n>.<object name>").
#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "platform/kernel/kboClasses.h"

class TkboComponent;

class TkboDictionary : public TObject {
  KBO_CLASS(TkboDictionary, TObject)
 public:
  // A short name and the index of its entry in SourceNames.
  struct TName {
    QString Name;
    int Source;
  };
  // The path of a source object and the object (not owned).
  struct TSourceName {
    QString SourceName;
    TkboComponent* Object;
  };

  void Clear();
  // A name already present keeps its first entry; the path is still appended.
  void Add(const QString& name, const QString& sourceName, TkboComponent* obj);
  QString AddUnique(const QString& prefix, const QString& sourceName, TkboComponent* obj);
  // Prefix followed by the lowest free number that a search halving down
  // from 10000 and then counting up finds: "m1" first, then "m2" ...
  QString CreateUniqueName(const QString& prefix) const;
  // Nil and empty for an unknown name.
  TkboComponent* GetObject(const QString& name) const;
  QString GetSourceName(const QString& name) const;

  // Names read from a file whose object is missing, with the path they give:
  // kept apart from the names (nothing refers to them, and they are not
  // written again) so that a page can tell which object it lacks.
  void AddMissing(const QString& name, const QString& sourceName);
  // The path given for a missing object's name; nullopt for other names.
  std::optional<QString> MissingSourceName(const QString& name) const;

  // Sorted by name, without regard to case.
  const std::vector<TName>& Names() const;
  const std::vector<TSourceName>& SourceNames() const { return FSourceNames; }

 private:
  // The entry of Name in SourceNames, nullptr when unknown.
  const TSourceName* Find(const QString& name) const;
  bool Contains(const QString& name) const { return Find(name) != nullptr; }

  // In the order added; sorted when Names() is asked for.
  mutable std::vector<TName> FNames;
  mutable bool FNamesSorted = true;
  // By the name folded to one case, the index of its entry in SourceNames.
  QHash<QString, int> FIndex;
  std::vector<TSourceName> FSourceNames;
  // By the name in lower case, as names are compared without regard to case.
  QHash<QString, QString> FMissing;
  // Per prefix in lower case, numbers From to before To that CreateUniqueName
  // found taken.
  struct TTakenRun {
    int From = 0;
    int To = 0;
  };
  mutable QHash<QString, TTakenRun> FTakenRuns;
};
