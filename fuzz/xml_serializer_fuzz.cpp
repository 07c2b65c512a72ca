// A report read from an outside XML document through the serializer: classes
// and properties of every kind, references resolved after the read, and
// binary records in "PropData" replayed through the define-properties hook.
#include "fuzz/kboFuzz.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/io/kboWriter.h"
#include "platform/kernel/kboClassBuilder.h"

namespace {

KBO_ENUM(TFuzzKind, fkOne, fkTwo, fkThree)

// A memo publishing one property of each kind a file can set, with a value
// of its own in the define-properties hook.
class TFuzzMemo : public TkboCustomMemoView {
  KBO_CLASS(TFuzzMemo, TkboCustomMemoView)
 public:
  using TkboCustomMemoView::TkboCustomMemoView;
  void Draw(TCanvas*, double, double, double, double) override {}
  void DefineProperties(TFiler& filer) override {
    TkboCustomMemoView::DefineProperties(filer);
    filer.DefineProperty(
        "Extra", [this](TReader& r) { FExtra = r.ReadInteger(); },
        [this](TWriter& w) { w.WriteInteger(FExtra); }, FExtra != 0);
  }
  TStringList* Lines() const { return FLines.get(); }
  bool FFlag = true;
  TFuzzKind FKind = fkOne;
  QString FCaption;
  double FRatio = 0;
  Variant FValue;
  TkboComponent* FBuddy = nullptr;
  int FExtra = 0;
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
};

class TFuzzBand : public TkboBand {
  KBO_CLASS(TFuzzBand, TkboBand)
 public:
  using TkboBand::TkboBand;
  void Draw(TCanvas*, double, double, double, double) override {}
};

}  // namespace

KBO_CLASS_INFO(TFuzzMemo, c) {
  c.publish("Left");
  c.publish("Top");
  c.publish("Width");
  c.publish("Height");
  c.publish("Font");
  c.publish("ParentFont");
  c.prop("Flag", &TFuzzMemo::FFlag, &TFuzzMemo::FFlag).def(true);
  c.prop("Kind", &TFuzzMemo::FKind, &TFuzzMemo::FKind).def(fkOne);
  c.prop("Caption", &TFuzzMemo::FCaption, &TFuzzMemo::FCaption);
  c.prop("Ratio", &TFuzzMemo::FRatio, &TFuzzMemo::FRatio);
  c.prop("Value", &TFuzzMemo::FValue, &TFuzzMemo::FValue);
  c.prop("Buddy", &TFuzzMemo::FBuddy, &TFuzzMemo::FBuddy);
  c.prop("Lines", &TFuzzMemo::Lines, &TFuzzMemo::FLines);
}
KBO_CLASS_INFO(TFuzzBand, c) {
  c.publish("Left");
  c.publish("Top");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kbofuzz::Start();
  static const bool registered = [] {
    for (const kbo::ClassInfo* ci : {&TFuzzMemo::StaticClassInfo(), &TFuzzBand::StaticClassInfo(),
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
