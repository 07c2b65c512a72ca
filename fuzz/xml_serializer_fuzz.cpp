// A report read from an outside XML document through the serializer: classes
// and properties of every kind (those of the serializer's test objects),
// references resolved after the read, and binary records in "PropData"
// replayed through the define-properties hook.
#include "fuzz/kboFuzz.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboStreams.h"
#include "tests/model/serializer_objects.h"

KBO_FUZZ_TARGET(xml_serializer, data, size) {
  kbofuzz::Start();
  static const bool registered = [] {
    for (const kbo::ClassInfo* ci : {&TSerMemo::StaticClassInfo(), &TSerBand::StaticClassInfo(),
                                     &TkboPage::StaticClassInfo(), &TkboUserDataSet::StaticClassInfo()})
      kbo::RegisterClass(*ci);
    return true;
  }();
  (void)registered;
  kbofuzz::Input input(data, size);
  const bool oneLine = input.Byte() & 1;
  const QByteArray bytes = input.Rest();
  TkboReport* report = kbo::Create<TkboReport>(nullptr);
  try {
    TkboXMLSerializer serializer(nullptr);
    serializer.SetOwner(report);
    if (oneLine) {
      serializer.ReadComponentStr(report, bytes);
    } else {
      TkboXMLDocument doc;
      TMemoryStream stream(bytes);
      doc.LoadFromStream(stream);
      serializer.ReadRootComponent(report, doc.Root());
    }
    // What was read must write back out.
    TMemoryStream out;
    TkboXMLSerializer writer(&out);
    writer.WriteRootComponent(report);
  } catch (const Exception&) {
  }
  TObject::Free(report);
  return 0;
}
