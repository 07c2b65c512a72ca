// The file-access policy of scripts. Reports come from outside, so every file
// a script reads or writes (through the library modules, and the unit files
// of the translator) is first shown to a policy, with its name made absolute
// against the host's base folder and canonical. What is then opened is that
// canonical name, never the one the script gave.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <utility>

#include "platform/io/kboStreams.h"

class TzqScript;

KBO_EXCEPTION(EzqFileAccessDenied, EFOpenError);

enum class TzqFileAccessKind { Read, Write };

class TzqFileAccessPolicy {
 public:
  virtual ~TzqFileAccessPolicy() = default;
  // Whether Script may read or write the file at Path (absolute, canonical).
  virtual bool Allows(const TzqScript* script, const QString& path, TzqFileAccessKind kind) = 0;
};

// The programs' policy: files inside the host's base folder and the unit
// folders may be read and written; for any other folder the user is asked
// once per folder and kind through the dialog service. Without a user
// (Unattended) the answer is no.
class TzqFolderFileAccess : public TzqFileAccessPolicy {
 public:
  explicit TzqFolderFileAccess(bool unattended) : Unattended(unattended) {}
  bool Allows(const TzqScript* script, const QString& path, TzqFileAccessKind kind) override;

  bool Unattended;

 private:
  std::map<std::pair<QString, TzqFileAccessKind>, bool> FAnswers;  // by folder and kind
};

// The policy the program installed; until it installs one, an unattended
// TzqFolderFileAccess.
TzqFileAccessPolicy& zqInstalledFileAccess();
// Installs a policy (null restores the built-in one); answers the previous one.
TzqFileAccessPolicy* zqInstallFileAccess(TzqFileAccessPolicy* policy);
// The policy of Script: the nearest FileAccess up its parent chain, else the
// installed one.
TzqFileAccessPolicy& zqFileAccessOf(const TzqScript* script);

// The host's folder for Script: the nearest BaseFolder set up its parent
// chain; empty when none is.
QString zqBaseFolderOf(const TzqScript* script);
// A folder entry as a directory: relative entries (the empty one is the base
// folder itself) are taken from the base folder, never from the working
// directory, so without a base folder only absolute entries count (empty
// for the others).
QString zqFolderOf(const QString& entry, const QString& baseFolder);
// The base folder and the unit folders of Script, canonical.
QStringList zqTrustedFolders(const TzqScript* script);
// Whether the canonical Path lies in the canonical Folder or below it.
bool zqIsInsideFolder(const QString& path, const QString& folder);

// FileName made absolute against BaseFolder, with "." and ".." taken and
// symbolic links followed as the system would follow them (a dangling link
// to its target); empty when it can't be (a relative name without an
// absolute base folder, a loop of links).
QString zqCanonicalPath(const QString& fileName, const QString& baseFolder);

// The canonical name of FileName once Script's policy allowed the access;
// raises EzqFileAccessDenied "Access to file "…" denied" otherwise.
QString zqCheckFileAccess(const TzqScript* script, const QString& fileName, TzqFileAccessKind kind);
