/*
 * Loads a user's XML file completely, then checks that it is whole and has the expected root
 * before handing it over.
 */
#include "editors/common/kboUserFiles.h"

#include "model/util/kboRes.h"
#include "model/xml/kboXML.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboException.h"

std::unique_ptr<TkboXMLDocument> kboReadUserDocument(const QString& fileName, const char* root,
                                                     const QString& notOurs) {
  auto doc = std::make_unique<TkboXMLDocument>();
  {
    // The inner block closes the file before the document is judged.
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    doc->LoadFromStream(stream);
  }
  if (doc->CutShort() || doc->Root()->Name().compare(root, Qt::CaseInsensitive) != 0)
    throw EConvertError(kboResources().Get(notOurs).replace(QLatin1String("%s"), fileName));
  return doc;
}
