// The cache of built pages and the file cache of page items: pages are
// built once and dropped least recently used first, handles outlive the
// cache, and page items that went to the temporary file come back the same
// for reading and writing, without the file growing on every read.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/report/kboPreviewOptions.h"
#include "tests/pages/prepared/preview_pages_fixture.h"

namespace {

TEST_F(PreviewPagesTest, PagesAreBuiltOnceAndDroppedLeastRecentlyUsedFirst) {
  report->PreviewOptions()->PagesInCache = 3;
  StartRun();
  for (int i = 0; i < 5; ++i) AddHeaderPage();
  pages->Finish();
  const TkboPageHandle first = pages->GetPage(0);
  EXPECT_EQ(pages->GetPage(0), first);
  for (int i : {1, 2, 3}) pages->GetPage(i);
  EXPECT_EQ(pages->CachedPages(), std::vector<int>({3, 2, 1}));
  // A hit moves to the front.
  pages->GetPage(1);
  pages->GetPage(4);
  EXPECT_EQ(pages->CachedPages(), std::vector<int>({4, 1, 3}));
  // The dropped page is built anew; the old handle still holds its page.
  EXPECT_NE(pages->GetPage(0), first);
  EXPECT_EQ(Texts(first.get()), Texts(pages->GetPage(0).get()));
}

TEST_F(PreviewPagesTest, PagesAreBuiltAnewWhileTheEngineRuns) {
  StartRun();
  AddHeaderPage();
  engine->SetRunning(true);
  const TkboPageHandle first = pages->GetPage(0);
  EXPECT_NE(pages->GetPage(0), first);
  EXPECT_EQ(pages->CachedPages(), std::vector<int>({0}));
  engine->SetRunning(false);
  EXPECT_EQ(pages->GetPage(0), pages->GetPage(0));
}

TEST_F(PreviewPagesTest, HandlesOutliveTheCacheTheStoreAndTheReport) {
  report->PreviewOptions()->PagesInCache = 1;
  StartRun();
  AddHeaderPage();
  AddHeaderPage();
  const std::string texts = Texts(pages->GetPage(0).get());
  std::vector<TkboPageHandle> held{pages->GetPage(0)};
  held.push_back(pages->GetPage(1));  // drops page 0 from the cache
  pages->ClearCache();
  held.push_back(pages->GetPage(0));
  pages->Clear();
  TObject::Free(report);
  report = nullptr;
  EXPECT_EQ(Texts(held[0].get()), texts);
  EXPECT_EQ(Texts(held[2].get()), texts);
  EXPECT_EQ(held[1]->Objects().size(), 1);
}

// Runs with the file cache on and every page item past the second
// unloaded as soon as the next page starts.
class FileCache : public PreviewPagesTest {
 protected:
  void SetUp() override {
    PreviewPagesTest::SetUp();
    report->EngineOptions()->SetUseFileCache(true);
    report->EngineOptions()->SetMaxMemSize(0);
    report->EngineOptions()->SetTempDir(dir.path());
    // Page items carry every change of the objects.
    engine->SetFinalPass(true);
  }
  // A page whose content depends on N.
  std::string AddPage(int n) {
    memo1->SetText(QStringLiteral("Page %1").arg(n));
    memo2->SetTop(n);
    AddHeaderPage();
    return Texts(header);
  }
  std::vector<std::string> BuiltPages() {
    std::vector<std::string> built;
    for (int i = 0; i < pages->Count(); ++i) built.push_back(Texts(pages->GetPage(i)->Objects()[0]));
    return built;
  }
  std::vector<bool> Loaded() const {
    std::vector<bool> loaded;
    for (int i = 0; i < pages->Count(); ++i) loaded.push_back(PageItem(i)->Loaded());
    return loaded;
  }
  int64_t TempFileSize() const { return pages->XMLDoc()->TempFileSize(); }
  QTemporaryDir dir;
};

TEST_F(FileCache, UnloadedPagesBuildBackTheSameInEveryKindOfRun) {
  struct Case {
    const char* Name;
    // Writes the pages; answers the expected texts of the built pages.
    std::function<std::vector<std::string>()> Run;
  };
  for (const Case& c : std::vector<Case>{
           {"one pass",
            [&] {
              StartRun();
              std::vector<std::string> added;
              for (int i = 0; i < 5; ++i) added.push_back(AddPage(i));
              return added;
            }},
           {"appended to the last report",
            [&] {
              StartRun();
              std::vector<std::string> added;
              for (int i = 0; i < 3; ++i) added.push_back(AddPage(i));
              pages->Finish();
              pages->Initialize();
              pages->AddSourcePage(page);
              pages->BeginPass();
              for (int i = 3; i < 6; ++i) added.push_back(AddPage(i));
              return added;
            }},
           {"double pass",
            [&] {
              report->EngineOptions()->SetDoublePass(true);
              engine->SetFinalPass(false);
              StartRun();
              for (int i = 0; i < 5; ++i) AddPage(100 + i);
              engine->SetFinalPass(true);
              pages->ClearFirstPassPages();
              pages->BeginPass();
              std::vector<std::string> added;
              for (int i = 0; i < 5; ++i) added.push_back(AddPage(i));
              return added;
            }},
       }) {
    SCOPED_TRACE(c.Name);
    const std::vector<std::string> added = c.Run();
    pages->Finish();
    const std::vector<bool> loaded = Loaded();
    // The first two and the last two (filled when the last page started)
    // stay in memory.
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), false), pages->Count() - 4);
    EXPECT_EQ(BuiltPages(), added);
    pages->ClearCache();
    EXPECT_EQ(BuiltPages(), added);
  }
}

TEST_F(FileCache, ReadingPagesAgainDoesNotGrowTheTemporaryFile) {
  report->PreviewOptions()->PagesInCache = 1;
  StartRun();
  std::vector<std::string> added;
  for (int i = 0; i < 8; ++i) added.push_back(AddPage(i));
  pages->Finish();
  const int64_t written = TempFileSize();
  EXPECT_GT(written, 0);
  // The two pages that were still in memory go out once each; pages read
  // back unchanged stay where they are.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(BuiltPages(), added);
  const int64_t read = TempFileSize();
  for (int i = 0; i < 2; ++i) EXPECT_EQ(BuiltPages(), added);
  EXPECT_EQ(TempFileSize(), read);
  EXPECT_LT(read, written * 2);
  // A page read back and then written to goes out anew when it leaves the cache.
  pages->SetCurPage(3);
  pages->AddObject(memo1);
  EXPECT_EQ(pages->GetPage(3)->Objects().size(), 2);
  pages->GetPage(0);
  EXPECT_GT(TempFileSize(), read);
  EXPECT_FALSE(PageItem(3)->Loaded());
  EXPECT_EQ(pages->GetPage(3)->Objects().size(), 2);
}

// Every operation that reads or writes the current page finds its objects
// when the page item is in the temporary file.
TEST_F(FileCache, OperationsOnAnUnloadedPageLoadItFirst) {
  struct Case {
    const char* Name;
    std::function<QString()> Run;
    QString Result;
  };
  auto begin = [&] {
    pages->SetCurPage(2);
    ASSERT_FALSE(PageItem(2)->Loaded());
  };
  for (const Case& c : std::vector<Case>{
           {"GetCurPosition", [&] { return QString::number(pages->GetCurPosition()); }, "1"},
           {"BandExists", [&] { return QString::number(pages->BandExists(header)); }, "1"},
           {"GetLastY", [&] { return QString::number(pages->GetLastY(0)); }, "40"},
           {"AddObject",
            [&] {
              pages->AddObject(memo1);
              return ItemNames(PageItem(2)).join(u',');
            },
            "b1,m1"},
           {"CutObjects and PasteObjects",
            [&] {
              pages->CutObjects(0);
              pages->SetCurPage(3);
              pages->PasteObjects(0, 0);
              return ItemNames(PageItem(3)).join(u',');
            },
            "b1,b1"},
           {"BeginPass",
            [&] {
              while (pages->Count() > 3) pages->DeletePage(3);
              pages->BeginPass();
              return QString::number(pages->FirstObjectIndex());
            },
            "1"},
           {"ClearFirstPassPages",
            [&] {
              while (pages->Count() > 3) pages->DeletePage(3);
              pages->BeginPass();
              pages->AddObject(memo1);  // dropped with the pass
              pages->AddPage(page);
              pages->AddObject(memo1);
              pages->AddPage(page);  // sends page 2 out again
              EXPECT_FALSE(PageItem(2)->Loaded());
              pages->ClearFirstPassPages();
              return ItemNames(PageItem(2)).join(u',');
            },
            "b1"},
       }) {
    SCOPED_TRACE(c.Name);
    StartRun();
    for (int i = 0; i < 5; ++i) AddPage(i);
    begin();
    EXPECT_EQ(c.Run(), c.Result);
  }
}

}  // namespace
