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

// Write stands for every change: creating, writing, deleting or renaming.
enum class TzqFileAccessKind { Read, Write };

// What the user answered a script: reads by folder, writes by file.
using TzqFileAccessAnswers = std::map<std::pair<QString, TzqFileAccessKind>, bool>;

class TzqFileAccessPolicy {
 public:
  virtual ~TzqFileAccessPolicy() = default;
  // Whether Script may read or write the file at Path (absolute, canonical).
  virtual bool Allows(const TzqScript* script, const QString& path, TzqFileAccessKind kind) = 0;
};

// The programs' policy. Reading: files inside the host's base folder and
// the unit folders, unless hidden below them; any other folder is asked
// once. Writing: the user is asked for each file, except inside
// OutputFolder; hidden files and folders and the report's own file never.
// Without a user (Unattended here or on the script) nothing is asked and
// the answer is no. The answers are kept by the host script
// (zqFileAccessAnswersOf), so they end with the report that was asked.
class TzqFolderFileAccess : public TzqFileAccessPolicy {
 public:
  // OutputFolder starts as the setting KBO_SCRIPT_OUTPUT_FOLDER.
  explicit TzqFolderFileAccess(bool unattended);
  bool Allows(const TzqScript* script, const QString& path, TzqFileAccessKind kind) override;

  bool Unattended;
  // An absolute folder that scripts write in without asking, attended or
  // not; empty (or relative): none.
  QString OutputFolder;
};

// The policy the program installed; until it installs one, an unattended
// TzqFolderFileAccess.
TzqFileAccessPolicy& zqInstalledFileAccess();
// Installs a policy (null restores the built-in one); answers the previous one.
TzqFileAccessPolicy* zqInstallFileAccess(TzqFileAccessPolicy* policy);
// The policy of Script: the nearest FileAccess up its parent chain, else the
// installed one.
TzqFileAccessPolicy& zqFileAccessOf(const TzqScript* script);

// Installs a policy for its own lifetime, then puts the previous one back.
class TzqFileAccessInstallation {
 public:
  explicit TzqFileAccessInstallation(TzqFileAccessPolicy* policy) : FPrevious(zqInstallFileAccess(policy)) {}
  ~TzqFileAccessInstallation() { zqInstallFileAccess(FPrevious); }
  TzqFileAccessInstallation(const TzqFileAccessInstallation&) = delete;
  TzqFileAccessInstallation& operator=(const TzqFileAccessInstallation&) = delete;

 private:
  TzqFileAccessPolicy* FPrevious;
};

// The script that stands for the report: the nearest up Script's parent
// chain with a base folder, else the topmost.
const TzqScript* zqHostOf(const TzqScript* script);
// The host's folder for Script; empty when none is set.
QString zqBaseFolderOf(const TzqScript* script);
// The answers the user gave the host of Script (not null).
TzqFileAccessAnswers& zqFileAccessAnswersOf(const TzqScript* script);
// A folder entry as a directory: relative entries (the empty one is the base
// folder itself) are taken from the base folder, never from the working
// directory, so without a base folder only absolute entries count (empty
// for the others).
QString zqFolderOf(const QString& entry, const QString& baseFolder);
// The base folder and the unit folders of Script, canonical.
QStringList zqTrustedFolders(const TzqScript* script);
// Whether the canonical Path lies in the canonical Folder or below it.
bool zqIsInsideFolder(const QString& path, const QString& folder);
// Whether a part of the canonical Path after the canonical Folder (all of
// it when Folder is empty) starts with '.'.
bool zqIsHiddenBelow(const QString& path, const QString& folder);

// FileName made absolute against BaseFolder, with "." and ".." taken and
// symbolic links followed as the system would follow them (a dangling link
// to its target); empty when it can't be (a relative name without an
// absolute base folder, a loop of links).
QString zqCanonicalPath(const QString& fileName, const QString& baseFolder);

// The canonical name of FileName once Script's policy allowed the access;
// raises EzqFileAccessDenied "Access to file "…" denied" otherwise.
QString zqCheckFileAccess(const TzqScript* script, const QString& fileName, TzqFileAccessKind kind);
