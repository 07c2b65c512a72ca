// Report objects for the serializer's tests and fuzz target: a memo that
// publishes one property of each kind the serializer handles and keeps a
// value of its own and a binary one through the define-properties hook,
// and a band.
#pragma once

#include <QByteArray>
#include <memory>

#include "model/objects/kboMemoView.h"
#include "model/report/kboBand.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/io/kboWriter.h"
#include "platform/kernel/kboStringList.h"

KBO_ENUM(TSerKind, skOne, skTwo, skThree)

class TSerMemo : public TkboCustomMemoView {
  KBO_CLASS(TSerMemo, TkboCustomMemoView)
 public:
  using TkboCustomMemoView::TkboCustomMemoView;
  void Draw(TCanvas*, double, double, double, double) override {}
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        "Extra", [this](TReader& r) { FExtra = r.ReadInteger(); },
        [this](TWriter& w) { w.WriteInteger(FExtra); }, FExtra != 0);
    filer.DefineBinaryProperty(
        "Blob",
        [this](TStream& s) {
          FBlob.resize(s.Size());
          s.ReadBuffer(FBlob.data(), FBlob.size());
        },
        [this](TStream& s) { s.WriteBuffer(FBlob); }, !FBlob.isEmpty());
  }
  TStringList* Lines() const { return FLines.get(); }
  bool FFlag = true;
  TSerKind FKind = skOne;
  QString FCaption;
  TkboComponent* FBuddy = nullptr;
  int FExtra = 0;
  QByteArray FBlob;
  kbo::Owned<TStringList> FLines = kbo::MakeOwned<TStringList>();
};

class TSerBand : public TkboBand {
  KBO_CLASS(TSerBand, TkboBand)
 public:
  using TkboBand::TkboBand;
  void Draw(TCanvas*, double, double, double, double) override {}
};
