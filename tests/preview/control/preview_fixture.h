// A preview control attached to a report whose prepared pages are the
// workspace tests' store double, shown offscreen with a fixed scroll-bar
// width and an injected clock.
#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "model/report/kboPreviewOptions.h"
#include "preview/control/kboPreview.h"
#include "tests/preview/preview_testutil.h"

namespace kbotest {

constexpr int kScrollBar = 15;

// An outline with real levels: each item holds its children.
class TreeOutline : public TkboCustomOutline {
 public:
  using TkboCustomOutline::TkboCustomOutline;
  struct Node {
    QString Text;
    int Page = 0, Top = 0;
    std::vector<Node> Children;
  };

  int Count() override { return int(Current()->size()); }
  void AddItem(const QString& text, int top) override { Current()->push_back({text, 0, top, {}}); }
  void LevelDown(int index) override { FPath.push_back(index); }
  void LevelRoot() override { FPath.clear(); }
  void LevelUp() override {
    if (!FPath.empty()) FPath.pop_back();
  }
  void GetItem(int index, QString& text, int& page, int& top) override {
    const Node& node = Current()->at(size_t(index));
    text = node.Text;
    page = node.Page;
    top = node.Top;
  }
  void ShiftItems(TkboXMLItem*, int) override {}
  TkboXMLItem* LastItem() override { return nullptr; }

  std::vector<Node> Roots;

 private:
  std::vector<Node>* Current() {
    std::vector<Node>* level = &Roots;
    for (int i : FPath) level = &level->at(size_t(i)).Children;
    return level;
  }
  std::vector<int> FPath;
};

// The store double with a TreeOutline.
class OutlinePages : public PagesDouble {
 public:
  explicit OutlinePages(TkboReport* report)
      : PagesDouble(report, [](TkboCustomPreviewPages* pages) -> kbo::Owned<TkboCustomOutline> {
          return kbo::Owned<TkboCustomOutline>(kbo::Create<TreeOutline>(pages));
        }) {}
  TreeOutline* Tree() const { return static_cast<TreeOutline*>(Outline()); }
  void AddPage(TkboReportPage* page) override {
    PagesDouble::AddPage(page);
    if (OnAddPage) OnAddPage();
  }
  void ObjectOver(int index, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers shift, double scale,
                  double offsetX, double offsetY, TCursor& cursor, TkboMouseIntEvents mouseEvent) override {
    PagesDouble::ObjectOver(index, x, y, button, shift, scale, offsetX, offsetY, cursor, mouseEvent);
    if (OnObjectOver) OnObjectOver(QPoint(x, y), mouseEvent);
  }
  std::function<void()> OnAddPage;
  // What the object under the mouse does, as the store's hyperlinks do.
  std::function<void(QPoint p, TkboMouseIntEvents event)> OnObjectOver;
};

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Report = kbo::Create<TkboReport>(nullptr);
    Pages = kbo::Create<OutlinePages>(Report);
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
  OutlinePages* Pages = nullptr;
  std::unique_ptr<TkboPreview> P;
  QList<int> PageChanges;
  uint32_t Tick = 1000;
  TestDialogService Dialogs;
};

}  // namespace kbotest
