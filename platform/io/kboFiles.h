// Files that plain file streams cannot make safely: temporary files (created
// exclusively, removed on close) and the ".tmp" file that a save of a user
// file goes through before it replaces the target.
#pragma once

#include <QFile>
#include <QString>
#include <functional>
#include <memory>

#include "platform/io/kboStreams.h"

// A new, empty temporary file open for reading and writing, in dir when it
// is set and exists, else in the system's temporary folder. Its name is
// unused and unpredictable; the file is deleted when the stream is freed.
kbo::Owned<TFileStream> kboCreateTempFileStream(const QString& dir);
// Renames from over to in one step; raises EWriteError when it fails.
void kboReplaceFile(const QString& from, const QString& to);
// Writes a user file safely: Write fills a new "<fileName>.<random>.tmp" of
// its own, which then replaces fileName in one step; on failure the old file
// stays and the temporary one goes.
void kboSaveFileSafely(const QString& fileName, const std::function<void(TStream&)>& write);
