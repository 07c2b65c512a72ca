// Values that reflection can't express travel as hexadecimal binary records
// written through an object's define-properties hook.
#include <QDebug>

#include "model/kernel/kboComponent.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/graphics/kboPicture.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/io/kboWriter.h"
#include "platform/kernel/kboScopeGuard.h"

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
  auto* comp = kbo::As<TkboComponent>(obj);
  if (comp && HandleNestedProperties && comp->ComponentStyle().Contains(csHandlesNestedProperties)) return {};
  const QByteArray data = HookRecords(obj, FOwner);
  if (data.isEmpty()) return {};
  // Compared byte by byte: equal checksums don't make equal data.
  if (ancestor && !AncestorOnly && HookRecords(ancestor, FOwner) == data) return {};
  return data.toHex().toUpper();
}

// One memory stream and one component reader serve every PropData of an
// operation, so that the references they hold wait for FixupReferences, when
// every object of the file exists.
void TkboXMLSerializer::ReadPropData(TPersistent* obj, const QByteArray& hex) {
  if (!FPropDataReader) {
    FPropDataStream = kbo::MakeOwned<TMemoryStream>();
    FPropDataReader = std::make_unique<TReader>(*FPropDataStream);
    FPropDataReader->OnError = [this](TReader&, const QString& message, bool& handled) {
      handled = true;
      qDebug().noquote() << QStringLiteral("TkboXMLSerializer.ReaderError: Message=") + message;
      // A picture refused or broken is told, as a damaged attribute is.
      if (kbo::As<TPicture>(FPropDataObject) && FAttributeObject)
        AddError(WhereIs(FAttributeObject) + QStringLiteral(": ") + message);
    };
    FPropDataReader->OnPropertyNotFound = [this](TReader&, TPersistent*, QString& name, bool, bool& handled,
                                                 bool& skip) {
      skip = true;
      qDebug().noquote()
          << QStringLiteral("WARNING: XMLSerializer PropNotFound for (%1): Skipped property %2 Handled %3")
                 .arg(FPropDataObject->ClassName(), name,
                      handled ? QStringLiteral("-1") : QStringLiteral("0"));
    };
    FPropDataReader->OnReadStringProperty = [](TReader&, TPersistent*, const kbo::PropInfo&,
                                               QString& content) {
      qDebug().noquote() << QStringLiteral("TkboXMLSerializer.ReadWriteStringPropertyEvent: Content ") +
                                content;
    };
  }
  TMemoryStream& stream = *FPropDataStream;
  stream.Clear();
  stream.WriteBuffer(QByteArray::fromHex(hex));
  stream.SetPosition(0);
  FPropDataReader->SetRoot(FOwner);
  FPropDataReader->SetOwner(FOwner);
  const kbo::ScopeGuard named([this, outer = FPropDataObject] { FPropDataObject = outer; });
  FPropDataObject = obj;
  try {
    while (stream.Position() < stream.Size()) FPropDataReader->ReadProperty(obj);
  } catch (const Exception& e) {
    // Data that can't be replayed is skipped; the rest of the object loads.
    qDebug().noquote() << QStringLiteral("TkboXMLSerializer.XMLToObj: GENERAL EXCEPTION ") + e.Message();
  }
}
