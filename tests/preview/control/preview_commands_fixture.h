// A preview control in a window of its own, attached to a report whose
// prepared pages are the real store, with the sample prepared reports of the
// test data to open and a recording printer to ask for paper.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "model/report/kboReport.h"
#include "pages/prepared/kboPreviewPages.h"
#include "pages/printer/kboPrinter.h"
#include "pages/printer/kboRecordingPrinterBackend.h"
#include "platform/ui/kboDialogs.h"
#include "preview/control/kboPreview.h"

namespace kbotest {

// The window that holds the control: counts how often its buttons follow.
class CountingWindow : public QWidget, public TkboPreviewOwnerForm {
 public:
  void UpdateZoom() override {}
  void UpdateControls() override { ++ControlUpdates; }
  void SetOutlineDown(bool) override {}
  void SetThumbnailDown(bool) override {}
  void SetCancelCaption(const QString&) override {}
  void ClearStatusText() override {}
  int ControlUpdates = 0;
};

inline QString SampleKbv(const char* name) {
  return QStringLiteral(KBO_TEST_DATA "/kbv/") + QLatin1String(name);
}

inline QByteArray FileBytes(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class PreviewCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kboSetPrinterBackend(std::make_unique<TkboRecordingPrinterBackend>(QStringList{"Office"}, "Office"));
    Report = kbo::Create<TkboReport>(nullptr);
    Report->SetIniFile(Dir.filePath(QStringLiteral("settings.ini")));
    P = new TkboPreview(&Window);
    P->ScrollBarWidth = [] { return 15; };
    P->TickCount = [] { return 0u; };
    Window.resize(1000, 700);
    P->resize(1000, 700);
    Window.show();
    Report->SetPreview(P);
    ASSERT_EQ(P->PreviewPages(), Report->PreviewPages());
  }
  void TearDown() override {
    delete P;
    TObject::Free(Report);
    kboSetPrinterBackend(nullptr);
  }
  TkboPreviewPages* Store() const { return kbo::As<TkboPreviewPages>(Report->PreviewPages()); }
  QString TempFile(const char* name) const { return Dir.filePath(QLatin1String(name)); }
  // The control's view of the shown report, as compared before and after a
  // command that must leave it alone.
  struct View {
    int Pages, PageNo, OutlineItems;
    bool operator==(const View&) const = default;
  };
  View Shown() const { return {P->PageCount(), P->PageNo(), P->Outline()->topLevelItemCount()}; }

  QTemporaryDir Dir;
  TestDialogService Dialogs;
  CountingWindow Window;
  TkboReport* Report = nullptr;
  TkboPreview* P = nullptr;
};

}  // namespace kbotest
