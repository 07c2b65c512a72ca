// Files the user picks in an editor's open dialog are input like any other:
// they are read whole before anything changes, and one that isn't what the
// editor expects is an error rather than an empty result.
#pragma once

#include <QString>
#include <memory>

class TkboXMLDocument;

// The XML document of FileName, whose root element must be named Root
// (ASCII letter case aside) and complete. Raises otherwise, with the
// resource text NotOurs ("%s" takes the file name), or with the reader's
// own message for a malformed document or a file that doesn't open.
std::unique_ptr<TkboXMLDocument> kboReadUserDocument(const QString& fileName, const char* root,
                                                     const QString& notOurs);
