// The viewer started in-process on files a test writes, over a store double
// (with pages that exist) that reads them: a missing file loads nothing, a file "pages=N" holds N A4
// pages ("pages=N unmeasurable": pages whose size cannot be taken until the
// store is cleared), anything else fails to load as a broken file would. The
// report runs on the model tests' engine. Message boxes are answered and
// recorded by the dialog service double.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/kboDialogs.h"
#include "platform/values/kboMath.h"
#include "preview/kboViewerMain.h"
#include "tests/model/test_doubles.h"
#include "tests/preview/preview_testutil.h"

namespace kbotest {

class FilePagesDouble : public PagesDouble {
 public:
  using PagesDouble::PagesDouble;

  bool LoadFromFile(const QString& fileName, bool exceptionIfNotFound) override {
    TTestPreviewPages::LoadFromFile(fileName, exceptionIfNotFound);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = file.readAll().trimmed();
    if (!text.startsWith("pages=")) throw Exception(QStringLiteral("The file is not a prepared report"));
    const QList<QByteArray> words = text.mid(6).split(' ');
    PageCount = words.value(0).toInt();
    PageSize = QPoint(794, 1123);
    Unmeasurable = words.value(1) == "unmeasurable";
    return true;
  }
  QPoint GetPageSize(int index) override {
    if (Unmeasurable) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    return TTestPreviewPages::GetPageSize(index);
  }
  void Clear() override {
    TTestPreviewPages::Clear();
    PageCount = 0;
    Unmeasurable = false;
  }
  void AddPage(TkboReportPage* page) override {
    TTestPreviewPages::AddPage(page);
    if (OnAddPage) OnAddPage();
  }
  bool Print() override {
    TTestPreviewPages::Print();
    if (OnPrint) OnPrint();
    return true;
  }

  std::function<void()> OnAddPage, OnPrint;
  bool Unmeasurable = false;
};

// Reports made while it lives get the engine double and the store double
// above.
class ViewerFactories : public TTestFactories {
 public:
  ViewerFactories()
      : FPrevious(
            std::exchange(kboPreviewPagesClass, [](TkboReport* r) -> kbo::Owned<TkboCustomPreviewPages> {
              return kbo::Owned<TkboCustomPreviewPages>(kbo::Create<FilePagesDouble>(r));
            })) {}
  ~ViewerFactories() { kboPreviewPagesClass = FPrevious; }

 private:
  TkboPreviewPagesClass FPrevious;
};

// The user's configuration folder inside a folder of the test's own while
// it lives, so that the viewer's settings file is the test's.
class ScopedConfigHome {
 public:
  explicit ScopedConfigHome(const QString& folder)
      : FHad(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), FOld(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CONFIG_HOME", folder.toUtf8());
  }
  ~ScopedConfigHome() {
    if (FHad)
      qputenv("XDG_CONFIG_HOME", FOld);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }

 private:
  bool FHad;
  QByteArray FOld;
};

class ViewerTest : public ::testing::Test {
 protected:
  // Starts the viewer on a file holding Content; a null Content starts it
  // without an argument, an empty one on a file that does not exist.
  void Start(const char* content) {
    QStringList arguments{QStringLiteral("kobalo-viewer")};
    if (content) {
      const QString name = Dir.filePath(QStringLiteral("report.kbv"));
      if (*content) {
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
      }
      arguments << name;
    }
    Viewer = kboStartViewer(arguments);
    Form = Viewer->ViewerForm.get();
    QApplication::processEvents();
  }
  void TearDown() override { Viewer.reset(); }

  template <class T = QToolButton>
  T* Control(const char* name) const {
    T* control = Form->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(control) << name;
    return control;
  }
  TkboPreview* Preview() const { return Form->Preview(); }
  FilePagesDouble* Pages() const {
    return static_cast<FilePagesDouble*>(Viewer->ViewerReport->PreviewPages());
  }
  QString FileName() const { return Dir.filePath(QStringLiteral("report.kbv")); }

  // A key as Qt delivers it to the focused control.
  static void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers,
                    key == Qt::Key_Return ? QStringLiteral("\r") : QString());
    QApplication::sendEvent(target, &event);
  }

  TestDialogService Dialogs;
  ViewerFactories Factories;
  QTemporaryDir Dir;
  ScopedConfigHome Config{Dir.filePath(QStringLiteral("config"))};
  std::unique_ptr<TkboViewer> Viewer;
  TkboPreviewForm* Form = nullptr;
};

}  // namespace kbotest
