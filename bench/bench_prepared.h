// The report of the prepared pages benchmarks: on every page a band of 38
// memos and a picture, written through the store's protocol as a final pass
// writes it, by an engine that holds only the state the store reads.
#pragma once

#include <QBuffer>
#include <QImage>
#include <vector>

#include "model/bases/kboCustomEngine.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboDataBand.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "platform/io/kboStreams.h"

class TBenchEngine : public TkboCustomEngine {
 public:
  using TkboCustomEngine::TkboCustomEngine;
  void EndPage() override {}
  void NewColumn() override {}
  void NewPage() override {}
  void ShowBand(TkboBand*) override {}
  void ShowBandOfClass(const kbo::ClassInfo&) override {}
  double HeaderHeight() override { return 0; }
  double FooterHeight() override { return 0; }
  double FreeSpace() override { return 0; }
  Variant GetAggregateValue(const QString&, const QString&, TkboBand*, int) override { return {}; }
  bool Run(bool, bool, TkboPage*) override { return false; }
};

// A report whose engine is a TBenchEngine in its final pass.
inline kbo::Owned<TkboReport> NewBenchReport() {
  const TkboEngineClass old = kboEngineClass;
  kboEngineClass = [](TkboReport* r) -> kbo::Owned<TkboCustomEngine> {
    return kbo::Owned<TkboCustomEngine>(kbo::Create<TBenchEngine>(r));
  };
  kbo::Owned<TkboReport> report(kbo::Create<TkboReport>(nullptr));
  kboEngineClass = old;
  report->Engine()->SetFinalPass(true);
  return report;
}

struct TBenchTemplate {
  static constexpr int Memos = 38;
  TkboReportPage* Page;
  TkboBand* Band;
  std::vector<TkboMemoView*> MemoViews;
  TkboPictureView* Picture;
};

inline TBenchTemplate BuildBenchTemplate(TkboReport* report) {
  TBenchTemplate t{};
  t.Page = kbo::Create<TkboReportPage>(report);
  t.Page->SetName(QStringLiteral("Page1"));
  t.Band = kbo::Create<TkboMasterData>(t.Page);
  t.Band->SetName(QStringLiteral("Data1"));
  t.Band->SetBounds(0, 0, 700, 30);
  for (int i = 0; i < TBenchTemplate::Memos; ++i) {
    auto* memo = kbo::Create<TkboMemoView>(t.Band);
    memo->SetName(QStringLiteral("Memo%1").arg(i + 1));
    memo->SetBounds(18 * i, 0, 18, 20);
    t.MemoViews.push_back(memo);
  }
  t.Picture = kbo::Create<TkboPictureView>(t.Band);
  t.Picture->SetName(QStringLiteral("Picture1"));
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  TMemoryStream stream(png);
  t.Picture->LoadPictureFromStream(stream, true);
  return t;
}

// Starts the run with the template page as the source page. The picture
// view hands its picture to the picture cache once, on the first page.
inline void StartBenchRun(TkboPreviewPages* pages, const TBenchTemplate& t) {
  pages->Clear();
  pages->Initialize();
  pages->AddSourcePage(t.Page);
  pages->BeginPass();
}

inline void WriteBenchPage(TkboPreviewPages* pages, const TBenchTemplate& t, int page) {
  pages->AddPage(t.Page);
  for (int i = 0; i < TBenchTemplate::Memos; ++i)
    t.MemoViews[size_t(i)]->SetText(QStringLiteral("Row %1, column %2").arg(page).arg(i));
  t.Band->SetTop(40 + page % 7);
  pages->AddObject(t.Band);
}
