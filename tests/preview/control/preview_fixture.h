// A preview control attached to a report whose prepared pages are the
// workspace tests' store double, shown offscreen with a fixed scroll-bar
// width and an injected clock.
#pragma once

#include <QStringList>
#include <memory>

#include "model/report/kboPreviewOptions.h"
#include "preview/control/kboPreview.h"
#include "tests/preview/preview_testutil.h"

namespace kbotest {

constexpr int kScrollBar = 15;

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Report = kbo::Create<TkboReport>(nullptr);
    Pages = kbo::Create<PagesDouble>(Report);
    P = std::make_unique<TkboPreview>();
    P->ScrollBarWidth = [] { return kScrollBar; };
    P->TickCount = [this] { return Tick; };
    P->OnPageChanged = [this](QObject*, int pageNo) { PageChanges << pageNo; };
    P->resize(1000, 700);
    P->show();
  }
  void TearDown() override {
    P.reset();
    TObject::Free(Pages);
    TObject::Free(Report);
  }
  // Attaches the report with Count pages of W x H.
  void Attach(int count, int width = 794, int height = 1123) {
    Pages->PageCount = count;
    Pages->PageSize = QPoint(width, height);
    Report->SetPreviewPages(Pages);
    Report->SetPreview(P.get());
    ASSERT_EQ(P->PreviewPages(), Pages);
    PageChanges.clear();
  }
  TkboPreviewWorkspace* W() const { return P->Workspace(); }

  TkboReport* Report = nullptr;
  PagesDouble* Pages = nullptr;
  std::unique_ptr<TkboPreview> P;
  QList<int> PageChanges;
  uint32_t Tick = 1000;
  TestDialogService Dialogs;
};

}  // namespace kbotest
