// The library's user path end to end: a report made in code, prepared by the
// engine through PrepareReport and shown in the preview window of its own.
#include <QCoreApplication>
#include <QPointer>

#include "model/report/kboPreviewOptions.h"
#include "platform/kernel/kboScopeGuard.h"
#include "preview/control/kboPreview.h"
#include "preview/kboPreviewInit.h"
#include "preview/window/kboPreviewForm.h"
#include "tests/engine/engine_fixture.h"

TEST_F(EngineTest, AReportMadeInCodeIsPreparedAndShownInThePreviewWindow) {
  kbo::InitPreview();
  const kbo::ScopeGuard done([] { kbo::DonePreview(); });
  auto* title = AddBand<TkboReportTitle>(page, "Title1", 0, 40);
  AddMemo(title, "TitleText", "Sales");
  auto* footer = AddBand<TkboPageFooter>(page, "Footer1", 200, 30);
  AddMemo(footer, "PageNo", "Page [Page#]");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(report->PrepareReport());
    EXPECT_EQ(Output(), (std::vector<std::string>{"Title1 TitleText=Sales Footer1 PageNo=Page 1"}));
    EXPECT_EQ(report->Errors().Count(), 0);
    report->PreviewOptions()->Modal = false;
    report->ShowPreparedReport();
    QPointer<QWidget> window = report->PreviewForm();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    auto* form = dynamic_cast<TkboPreviewForm*>(window.data());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Preview()->PageCount(), 1);
    // Closed, the window frees itself and the report is used again.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_FALSE(report->PreviewForm());
  }
}
