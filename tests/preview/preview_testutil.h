// A workspace on a prepared-pages double, shown offscreen, with a recording
// preview and an injected clock; mouse events sent as Qt sends them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSet>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/ui/kboDialogs.h"
#include "preview/control/kboPreviewWorkspace.h"
#include "tests/model/test_doubles.h"

namespace kbotest {

// The store double with pages that exist (GetPage answers a handle that only
// the margin reader below looks at), the details of each drawing and hit
// test, a cursor to answer, and pages that fail to build: by raising, or by
// recording why in the report's errors and drawing nothing.
class PagesDouble : public TTestPreviewPages {
 public:
  using TTestPreviewPages::TTestPreviewPages;
  struct Drawn {
    int Index;
    double Scale, OffsetX, OffsetY;
  };
  struct Hit {
    int Index, X, Y;
    Qt::MouseButton Button;
    double OffsetX, OffsetY;
    TkboMouseIntEvents Event;
  };

  TkboPageHandle GetPage(int index) override {
    TTestPreviewPages::GetPage(index);
    if (index < 0 || index >= PageCount) return nullptr;
    FHandles.resize(size_t(PageCount));
    // A handle that owns nothing: no page object is ever made.
    return TkboPageHandle(TkboPageHandle(), reinterpret_cast<TkboReportPage*>(&FHandles[size_t(index)]));
  }
  void DrawPage(int index, TCanvas* canvas, double scaleX, double scaleY, double offsetX,
                double offsetY) override {
    TTestPreviewPages::DrawPage(index, canvas, scaleX, scaleY, offsetX, offsetY);
    if (Build(index)) DrawnPages.push_back({index, scaleX, offsetX, offsetY});
  }
  void ObjectOver(int index, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers shift, double scale,
                  double offsetX, double offsetY, TCursor& cursor, TkboMouseIntEvents mouseEvent) override {
    TTestPreviewPages::ObjectOver(index, x, y, button, shift, scale, offsetX, offsetY, cursor, mouseEvent);
    if (!Build(index)) return;
    Hits.push_back({index, x, y, button, offsetX, offsetY, mouseEvent});
    // The object under the point: anywhere on a page of PageSize.
    if (x >= offsetX && x < offsetX + PageSize.x() * scale && y >= offsetY &&
        y < offsetY + PageSize.y() * scale)
      cursor = Cursor;
  }

  std::vector<Drawn> DrawnPages;
  std::vector<Hit> Hits;
  TCursor Cursor = crIBeam;
  QSet<int> RaisingPages;     // raise "page N is broken"
  QSet<int> NilPages;         // record "page N: unknown class" in the report's errors
  QSet<int> ExhaustingPages;  // raise std::bad_alloc, as a page too big for the memory does

 private:
  // False for a page that cannot be built, after recording why.
  bool Build(int index) {
    if (RaisingPages.contains(index)) throw Exception(QStringLiteral("page %1 is broken").arg(index + 1));
    if (ExhaustingPages.contains(index)) throw std::bad_alloc();
    if (!NilPages.contains(index)) return true;
    if (Report()) Report()->Errors().Add(QStringLiteral("page %1: unknown class").arg(index + 1));
    return false;
  }
  std::vector<char> FHandles;
};

// Sends Qt's mouse events to the workspace at client coordinates.
inline void SendMouse(TkboPreviewWorkspace* w, QEvent::Type type, QPoint p,
                      Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = Qt::NoButton) {
  const QPointF local = p + w->ClientRect().topLeft();
  QMouseEvent event(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

class WorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Report = kbo::Create<TkboReport>(nullptr);
    Pages = kbo::Create<PagesDouble>(Report);
    Preview = std::make_unique<TTestPreview>();
    W = std::make_unique<TkboPreviewWorkspace>();
    W->Preview = Preview.get();
    W->SetPreviewPages(Pages);
    W->TickCount = [this] { return Tick; };
    W->DoubleClickTime = [] { return 400; };
    W->resize(620, 520);
    W->show();
  }
  void TearDown() override {
    W.reset();
    Preview.reset();
    TObject::Free(Pages);
    TObject::Free(Report);
    kboPageTopMargin = nullptr;
  }

  // N pages of W x H at the workspace's zoom, laid out in its client width.
  void Layout(int count, double width, double height) {
    Pages->PageCount = count;
    Pages->PageSize = QPoint(int(width), int(height));
    W->ClearPageList();
    for (int i = 0; i < count; ++i) W->AddPage(width, height);
    // Twice: the scroll bars the first layout needs narrow the client area.
    for (int pass = 0; pass < 2; ++pass) {
      W->CalcPageBounds(W->ClientWidth());
      W->UpdateScrollBars();
    }
  }
  // The client area as painted; the calls of a paint only.
  QImage Grab() {
    Pages->Calls.clear();
    Pages->DrawnPages.clear();
    return W->grab(W->ClientRect()).toImage();
  }
  TRect Page(int index) const { return W->PageList().GetPageBounds(index, W->ClientWidth(), W->Zoom); }

  TkboReport* Report = nullptr;
  PagesDouble* Pages = nullptr;
  std::unique_ptr<TTestPreview> Preview;
  std::unique_ptr<TkboPreviewWorkspace> W;
  uint32_t Tick = 100000;
  TestDialogService Dialogs;
};

}  // namespace kbotest
