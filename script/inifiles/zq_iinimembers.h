// What the members of the ini-file library do: the members of
// TCustomIniFile, those TMemIniFile and TIniFile share, and the module's own
// operations on string lists and streams.
#pragma once

#include <QString>

#include "platform/io/kboIniFile.h"
#include "platform/values/kboVariant.h"
#include "script/core/zq_iclasses.h"

class TStream;
class TStrings;
class TzqScript;

namespace zq_iinirtti {

// The members of TCustomIniFile.
Variant CallCustomIniFile(TObject* instance, const QString& name, TzqMethodHelper* caller);
// The members registered on TMemIniFile and TIniFile; OwnsMemory: the four
// of TMemIniFile only (Create, Clear, GetStrings, SetStrings).
Variant CallIniFile(TObject* instance, const QString& name, TzqMethodHelper* caller, bool ownsMemory);

// ---- the module's operations ----
// The lines of List under "Items0", "Items1" ... and their number under
// "Count"; IsClear erases the section first.
void WriteTStrings(TCustomIniFile& ini, const QString& section, const TStrings& list, bool isClear);
// The lines saved by WriteTStrings appended to List (emptied first when
// IsClear); a missing line is an empty one. A "Count" below 0 or above the
// scripts' limit of list lines raises EzqScriptError.
void ReadTStrings(const TCustomIniFile& ini, const QString& section, TStrings& list, bool isClear);
// The values of a section's lines, each read by its name.
void ReadSectionValuesEx(const TCustomIniFile& ini, const QString& section, TStrings& list);
// The ini file's text written to Stream at its position: a TIniFile's file
// on disk, a TMemIniFile's text in memory.
void SaveIniFileToStream(const TzqScript* script, TCustomIniFile& ini, TStream& stream);
// The text from Stream's position on: a TIniFile's file on disk is replaced
// by it (and read again), a TMemIniFile's text in memory.
void LoadIniFileFromStream(const TzqScript* script, TCustomIniFile& ini, TStream& stream);

// What Stream holds from its position on, within the scripts' limit of a
// text.
QByteArray RemainingBytes(TStream& stream);

// ---- file access ----
// Opens Ini on FileName for Script: an existing file is read only with the
// policy's consent; an empty name opens none.
void OpenForScript(const TzqScript* script, TCustomIniFile& ini, const QString& fileName);
// Before a TIniFile changes its file: the policy's consent; nothing for
// other ini files.
void CheckWrite(const TzqScript* script, const TCustomIniFile& ini);

}  // namespace zq_iinirtti
