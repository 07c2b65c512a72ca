#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "designer/undo/kboSnapshot.h"
#include "designer/undo/kboUndoBuffer.h"
#include "model/objects/kboMemoView.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/xml/kboXMLSerializer.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/graphics/kboPicture.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboScopeGuard.h"
#include "tests/designer/test_designer.h"

namespace {

// A text that fails on demand while it is written or loaded, and notes
// whether its report was reloading when it was loaded.
class TProbeMemo : public TkboMemoView {
  KBO_CLASS(TProbeMemo, TkboMemoView)
 public:
  using TkboMemoView::TkboMemoView;
  void WriteAttributes(QByteArray& out, const QByteArray& prefix, TkboComponent* ancestor) override {
    if (FailWrite) throw Exception(QStringLiteral("write failed"));
    TkboMemoView::WriteAttributes(out, prefix, ancestor);
  }
  void Loaded() override {
    TkboMemoView::Loaded();
    if (auto* report = Report()) ReloadingSeen = report->Reloading();
    if (FailLoad) throw Exception(QStringLiteral("load failed"));
  }
  static inline bool FailWrite = false;
  static inline bool FailLoad = false;
  static inline bool ReloadingSeen = false;
};

}  // namespace

KBO_CLASS_INFO(TProbeMemo, c) {}

namespace {

// Each object of the tree as its class, name and every property value.
QStringList Tree(TkboComponent* root) {
  QStringList tree;
  TkboXMLSerializer serializer(nullptr);
  serializer.SerializeDefaultValues = true;
  for (TkboComponent* c : root->AllObjects())
    tree << c->Parent()->Name() + u' ' + QString::fromUtf8(serializer.WriteComponentStr(c));
  return tree;
}

class UndoBufferTest : public ::testing::Test {
 protected:
  UndoBufferTest() {
    kbo::RegisterClass(TProbeMemo::StaticClassInfo());
    // A report as it comes from a file: a load gives it its data page.
    auto* data = kbo::Create<TkboDataPage>(Report());
    data->SetName(QStringLiteral("Data"));
    Report()->MoveChildToFront(data);
    Band = kbo::Create<TkboPageHeader>(Designer.ReportPage());
    Band->SetName(QStringLiteral("PageHeader1"));
    Band->SetHeight(40);
    Memo = kbo::Create<TProbeMemo>(Band);
    Memo->SetName(QStringLiteral("Memo1"));
    Memo->SetBounds(10, 5, 100, 20);
    Buffer.SetPictureCache(&Cache);
  }
  ~UndoBufferTest() override {
    TProbeMemo::FailWrite = TProbeMemo::FailLoad = false;
    kbo::UnRegisterClass(TProbeMemo::StaticClassInfo());
  }
  TkboReport* Report() { return Designer.Report(); }
  TkboMemoView* FindMemo() { return kbo::As<TkboMemoView>(Report()->FindObject(QStringLiteral("Memo1"))); }

  TestDesigner Designer;
  TkboPageHeader* Band;
  TProbeMemo* Memo;
  TkboPictureCache Cache;
  TkboUndoBuffer Buffer;
};

TEST_F(UndoBufferTest, FirstSnapshotIsTheOnlyEntryAndNothingCanBeUndone) {
  Buffer.AddUndo(Report());
  EXPECT_EQ(Buffer.UndoCount(), 1);
  EXPECT_EQ(Buffer.RedoCount(), 0);
  const QStringList shown = Tree(Report());
  // Guarded, though the commands are disabled then.
  Buffer.GetUndo(Report());
  Buffer.GetRedo(Report());
  EXPECT_EQ(Buffer.UndoCount(), 1);
  EXPECT_EQ(Tree(Report()), shown);
}

// The designer's commands: a change adds a snapshot and clears redo; undo
// adds the state to redo and loads the one before; redo loads its last and
// adds it to undo.
TEST_F(UndoBufferTest, ChangesUndoneAndRedoneReturnToEachState) {
  const auto change = [&](auto edit) {
    edit();
    Buffer.AddUndo(Report());
    Buffer.ClearRedo();
  };
  const auto undo = [&] {
    Buffer.AddRedo(Report());
    Buffer.GetUndo(Report());
  };
  const auto redo = [&] {
    Buffer.GetRedo(Report());
    Buffer.AddUndo(Report());
  };
  Buffer.AddUndo(Report());
  const QStringList opened = Tree(Report());
  change([&] { Memo->SetLeft(50); });
  const QStringList moved = Tree(Report());
  change([&] { Memo->Font()->SetStyle({fsBold}); });
  const QStringList bold = Tree(Report());
  ASSERT_NE(opened, moved);
  ASSERT_NE(moved, bold);

  undo();
  EXPECT_EQ(Tree(Report()), moved);
  undo();
  EXPECT_EQ(Tree(Report()), opened);
  EXPECT_EQ(Buffer.UndoCount(), 1);
  EXPECT_EQ(Buffer.RedoCount(), 2);

  redo();
  EXPECT_EQ(Tree(Report()), moved);
  EXPECT_EQ(Buffer.RedoCount(), 1);
  change([&] { FindMemo()->SetTop(12); });
  EXPECT_EQ(Buffer.RedoCount(), 0);
  EXPECT_EQ(Buffer.UndoCount(), 3);
}

TEST_F(UndoBufferTest, PicturesGoByCacheIndexAndComeBackOnUndo) {
  auto* picture = kbo::Create<TkboPictureView>(Band);
  picture->SetName(QStringLiteral("Picture1"));
  picture->Picture()->Bitmap()->SetSize(37, 23);
  Cache.AddPicture(picture);
  ASSERT_EQ(picture->ImageIndex(), 1);

  Buffer.AddUndo(Report());
  picture->SetLeft(200);
  Buffer.AddUndo(Report());
  // The snapshot names the index and holds no picture data; the flags are
  // back as they were.
  EXPECT_TRUE(kboTakeSnapshot(Report()).contains("ImageIndex=\"1\""));
  EXPECT_FALSE(kboTakeSnapshot(Report()).contains("Picture="));
  EXPECT_TRUE(picture->IsPictureStored());
  EXPECT_FALSE(picture->IsImageIndexStored());

  Buffer.GetUndo(Report());
  auto* restored = kbo::As<TkboPictureView>(Report()->FindObject(QStringLiteral("Picture1")));
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->Left(), 0);
  EXPECT_EQ(restored->Picture()->Width(), 37);
  EXPECT_EQ(restored->Picture()->Height(), 23);
}

TEST_F(UndoBufferTest, SnapshotThatCannotBeWrittenIsNotKept) {
  auto* picture = kbo::Create<TkboPictureView>(Band);
  Buffer.AddUndo(Report());
  TProbeMemo::FailWrite = true;
  EXPECT_THROW(Buffer.AddUndo(Report()), Exception);
  EXPECT_EQ(Buffer.UndoCount(), 1);
  EXPECT_TRUE(picture->IsPictureStored());
  EXPECT_FALSE(picture->IsImageIndexStored());
}

// A snapshot that fails half-way through its load leaves the report at the
// state shown and both lists as they were; the reload flag is set for the
// load and cleared after it, and the report's own error mode is kept.
TEST_F(UndoBufferTest, LoadThatFailsLeavesTheStateShown) {
  for (const bool wholeReport : {true, false}) {
    SCOPED_TRACE(wholeReport ? "report" : "page");
    // Found again: the report's load made the page anew.
    TkboComponent* component =
        wholeReport ? static_cast<TkboComponent*>(Report()) : Report()->FindObject(QStringLiteral("Page1"));
    TkboUndoBuffer buffer;
    buffer.AddUndo(component);
    FindMemo()->SetLeft(70);
    buffer.AddUndo(component);
    const QStringList shown = Tree(Report());
    buffer.AddRedo(component);

    TProbeMemo::FailLoad = true;
    EXPECT_THROW(buffer.GetUndo(component), Exception);
    TProbeMemo::FailLoad = false;
    EXPECT_EQ(Tree(Report()), shown);
    EXPECT_EQ(buffer.UndoCount(), 2);
    EXPECT_EQ(buffer.RedoCount(), 1);
    EXPECT_FALSE(Report()->Reloading());
    EXPECT_EQ(Report()->EngineOptions()->NewSilentMode(), simMessageBoxes);

    buffer.GetUndo(component);
    EXPECT_EQ(FindMemo()->Left(), 10);
    EXPECT_EQ(TProbeMemo::ReloadingSeen, wholeReport);
    FindMemo()->SetLeft(10);
  }
}

// Undo brings the report's engine and preview options back with its design
// (the report dialog's Print if empty among them); where its settings and
// temporary files go stays the running program's.
TEST_F(UndoBufferTest, UndoBringsBackTheOptionsButNotWhereFilesGo) {
  TkboEngineOptions* engine = Report()->EngineOptions();
  TkboPreviewOptions* preview = Report()->PreviewOptions();
  const bool printIfEmpty = engine->PrintIfEmpty();
  const int maxMemSize = engine->MaxMemSize();
  const double zoom = preview->Zoom;
  Buffer.AddUndo(Report());
  engine->SetPrintIfEmpty(!printIfEmpty);
  engine->SetMaxMemSize(maxMemSize + 30);
  preview->Zoom = zoom + 1;
  engine->SetTempDir(QStringLiteral("/tmp/elsewhere"));
  engine->SetUseFileCache(!engine->UseFileCache());
  const bool useFileCache = engine->UseFileCache();
  Report()->SetIniFile(QStringLiteral("other.ini"));
  Buffer.AddUndo(Report());

  Buffer.GetUndo(Report());
  engine = Report()->EngineOptions();
  EXPECT_EQ(engine->PrintIfEmpty(), printIfEmpty);
  EXPECT_EQ(engine->MaxMemSize(), maxMemSize);
  EXPECT_EQ(Report()->PreviewOptions()->Zoom, zoom);
  EXPECT_EQ(engine->TempDir(), QStringLiteral("/tmp/elsewhere"));
  EXPECT_EQ(engine->UseFileCache(), useFileCache);
  EXPECT_EQ(Report()->IniFile(), QStringLiteral("other.ini"));
  EXPECT_EQ(engine->NewSilentMode(), simMessageBoxes);
  EXPECT_FALSE(Report()->RestoringSnapshot());
}

TEST_F(UndoBufferTest, MemoryBoundDropsTheOldestButNeverTheEntryShown) {
  Buffer.AddUndo(Report());
  const int64_t one = Buffer.MemoryUsed();
  Buffer.SetMemoryLimit(3 * one + one / 2);
  for (int i = 1; i <= 5; ++i) {
    Memo->SetLeft(i * 10);
    Buffer.AddUndo(Report());
  }
  EXPECT_EQ(Buffer.UndoCount(), 3);
  EXPECT_LE(Buffer.MemoryUsed(), Buffer.MemoryLimit());
  // The entries kept are the newest: two undos reach Left 30.
  Buffer.GetUndo(Report());
  Buffer.GetUndo(Report());
  EXPECT_EQ(FindMemo()->Left(), 30);

  // A bound below one snapshot keeps the entry shown alone.
  Buffer.SetMemoryLimit(1);
  Buffer.AddUndo(Report());
  EXPECT_EQ(Buffer.UndoCount(), 1);
  Buffer.ClearUndo();
  EXPECT_EQ(Buffer.MemoryUsed(), 0);
}

}  // namespace

// A child of a parent template is undone and redone over the parent copy
// it holds, never over the parent's file as it is now: a parent that has
// changed or no longer loads plays no part, and an option of the parent
// that a load keeps out of the child (AllowEdit) stays out.
TEST_F(UndoBufferTest, AChildIsUndoneOverTheParentItHoldsNotTheParentsFile) {
  const QByteArray parent =
      "<?xml version=\"1.0\"?><TkboReport PreviewOptions.AllowEdit=\"0\"><TkboReportPage Name=\"Page1\">"
      "<TkboReportTitle Name=\"Title1\" Height=\"20\"><TkboMemoView Name=\"ParentMemo\" Text=\"parent\"/>"
      "</TkboReportTitle></TkboReportPage></TkboReport>";
  const struct {
    const char* Name;
    QByteArray Parent;  // the parent's file before the undo; none when empty
  } rows[] = {
      {"changed", QByteArray(parent).replace("Text=\"parent\"", "Text=\"changed\" Left=\"50\"")},
      {"no longer loads", QByteArray(parent).replace("Height=\"20\"", "Height=\"tall\"")},
      {"gone", QByteArray()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    QTemporaryDir dir;
    const auto put = [&](const QString& name, const QByteArray& text) {
      QFile file(dir.filePath(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(text);
    };
    put("parent.kbt", parent);
    put("child.kbt",
        "<?xml version=\"1.0\"?><TkboReport ParentReport=\"parent.kbt\"><TkboReportPage Name=\"Own\"/>"
        "</TkboReport>");
    kbo::Owned<TkboReport> child = kbo::MakeOwned<TkboReport>(nullptr);
    child->EngineOptions()->SetNewSilentMode(simReThrow);
    ASSERT_TRUE(child->LoadFromFile(dir.filePath("child.kbt")));
    const auto parentMemo = [&] {
      return kbo::As<TkboMemoView>(child->FindObject(QStringLiteral("ParentMemo")));
    };
    ASSERT_NE(parentMemo(), nullptr);
    TkboUndoBuffer buffer;
    buffer.AddUndo(child.get());
    const QStringList first = Tree(child.get());
    parentMemo()->SetText(QStringLiteral("child's"));
    buffer.AddUndo(child.get());
    const QStringList second = Tree(child.get());

    if (row.Parent.isEmpty())
      QFile::remove(dir.filePath("parent.kbt"));
    else
      put("parent.kbt", row.Parent);
    buffer.AddRedo(child.get());
    ASSERT_NO_THROW(buffer.GetUndo(child.get()));
    EXPECT_EQ(Tree(child.get()), first);
    EXPECT_EQ(parentMemo()->GetText().trimmed(), QStringLiteral("parent"));
    EXPECT_TRUE(parentMemo()->InheritedFlag());
    EXPECT_TRUE(child->PreviewOptions()->AllowEdit);
    ASSERT_NO_THROW(buffer.GetRedo(child.get()));
    EXPECT_EQ(Tree(child.get()), second);
    EXPECT_TRUE(child->PreviewOptions()->AllowEdit);
    // Saved, the child still holds only its differences from the parent.
    TMemoryStream saved;
    child->SaveToStream(saved);
    EXPECT_TRUE(saved.Data().contains("<inherited")) << saved.Data().toStdString();
  }
}
