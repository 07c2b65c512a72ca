// Opening files safely: a file named by outside data is opened only when it
// is a regular file, without waiting in open() on the way; temporary files
// (created exclusively, removed on close) and the ".tmp" file that a save
// of a user file goes through before it replaces the target.
#pragma once

#include <QFile>
#include <QString>
#include <functional>
#include <memory>

#include "platform/io/kboStreams.h"

// The regular file FileName, open in Mode (ReadOnly, WriteOnly or ReadWrite;
// Truncate empties it, and a mode that writes without ExistingOnly creates
// it). The file is opened without waiting (a named pipe or a device would
// wait for a writer or a line there) and refused unless it is a regular
// file; what was checked is what is open. Raises EFOpenError, or
// EFCreateError when the mode creates, saying why.
std::unique_ptr<QFile> kboOpenRegularFile(const QString& fileName, QIODevice::OpenMode mode);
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
