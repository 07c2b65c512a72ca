// Values that reflection can't express travel as hexadecimal binary records
// written through an object's define-properties hook.
#include <QDebug>

#include "model/kernel/kboComponent.h"
#include "model/util/kboUtils.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/io/kboWriter.h"

namespace {
QByteArray HookRecords(TPersistent* obj, TComponent* root) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.SetRoot(root);
  obj->DefineProperties(writer);
  return stream.Data();
}
}  // namespace

QByteArray TkboXMLSerializer::WritePropData(TPersistent* obj, TPersistent* ancestor) {
  // Objects whose collections go out as child elements write none here.
  auto* comp = dynamic_cast<TkboComponent*>(obj);
  if (comp && HandleNestedProperties && comp->ComponentStyle().Contains(csHandlesNestedProperties)) return {};
  const QByteArray data = HookRecords(obj, FOwner);
  if (data.isEmpty()) return {};
  if (ancestor && !AncestorOnly) {
    TMemoryStream a(HookRecords(ancestor, FOwner)), b(data);
    if (kboStreamCRC32(a) == kboStreamCRC32(b)) return {};
  }
  return data.toHex().toUpper();
}

void TkboXMLSerializer::ReadPropData(TPersistent* obj, const QByteArray& hex) {
  TMemoryStream stream(QByteArray::fromHex(hex));
  TReader reader(stream);
  reader.SetRoot(FOwner);
  reader.SetOwner(FOwner);
  reader.OnError = [](TReader&, const QString& message, bool& handled) {
    handled = true;
    qDebug().noquote() << "TkboXMLSerializer.ReaderError: Message=" + message;
  };
  reader.OnPropertyNotFound = [obj](TReader&, TPersistent*, QString& name, bool, bool& handled, bool& skip) {
    skip = true;
    qDebug().noquote() << QStringLiteral(
                              "WARNING: XMLSerializer PropNotFound for (%1): Skipped property %2 Handled %3")
                              .arg(obj->ClassName(), name,
                                   handled ? QStringLiteral("-1") : QStringLiteral("0"));
  };
  reader.OnReadStringProperty = [](TReader&, TPersistent*, const kbo::PropInfo&, QString& content) {
    qDebug().noquote() << "TkboXMLSerializer.ReadWriteStringPropertyEvent: Content " + content;
  };
  try {
    reader.BeginReferences();
    while (stream.Position() < stream.Size()) reader.ReadProperty(obj);
    reader.FixupReferences();
  } catch (const Exception& e) {
    // Data that can't be replayed is skipped; the rest of the object loads.
    qDebug().noquote() << "TkboXMLSerializer.XMLToObj: GENERAL EXCEPTION " + e.Message();
  }
}
