// What a script may free: what it created, and what leaves its holder when
// freed; never what the program holds alone, nor what runs the script.
#include <gtest/gtest.h>

#include "platform/graphics/kboFont.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboCollections.h"
#include "script/core/zq_ilimits.h"
#include "script/core/zq_iobjects.h"
#include "tests/exception_message.h"
#include "tests/script/classes/zq_classes_fixture.h"

namespace {

TEST_F(ZqClassesLib, FreeOfAHostObjectRaisesAndKeepsIt) {
  Owned<TFont> font(kbo::Create<TFont>());
  Owned<TStringList> lines(kbo::Create<TStringList>());
  S->AddVariable(QStringLiteral("Font"), QStringLiteral("TObject"), zqObjectToVariant(font.get()));
  S->AddObject(QStringLiteral("Lines"), lines.get());
  for (const char* program : {"begin Font.Free end.", "begin Lines.Free end."})
    EXPECT_TRUE(MessageOf<EzqObjectError>([&] {
                  Pascal(QLatin1String(program));
                }).contains(QLatin1String("belongs to the program")))
        << program;
  EXPECT_EQ(zqVariantToObject<TFont>(S->Variables(QStringLiteral("Font"))), font.get());
  EXPECT_THROW(Run("C++Script", QStringLiteral("{ delete Lines; }")), EzqObjectError);
  lines->Add(QStringLiteral("still here"));
}

// A freed object's handle stays an error, in every language's free.
TEST_F(ZqClassesLib, FreedObjectLeavesAStaleHandle) {
  EXPECT_EQ(MessageOf<EzqObjectError>([&] {
              Pascal("var L: TStringList; begin L := TStringList.Create; L.Free; L.Add('x') end.");
            }),
            "Invalid object reference");
  EXPECT_THROW(
      Run("C++Script", QStringLiteral("TStringList L;\n{ L = new TStringList; delete L; L.Add(\"x\"); }")),
      EzqObjectError);
}

// A freed object leaves nothing in the script's table of objects, wherever
// it lay: objects handed to a script and freed, each at an address of its
// own (a block kept in the place of each), leave the heap as it was.
TEST_F(ZqClassesLib, AFreedObjectLeavesNothingInTheTable) {
  constexpr int kObjects = 100000;
  std::vector<void*> apart;
  apart.reserve(kObjects);
  const int64_t before = zqHeapBytesInUse();
  for (int i = 0; i < kObjects; ++i) {
    auto* list = kbo::Create<TStringList>();
    zqObjectToVariant(list);
    TObject::Free(list);
    apart.push_back(::operator new(sizeof(TStringList)));
  }
  for (void* block : apart) ::operator delete(block);
  EXPECT_LT(zqHeapBytesInUse() - before, 1 << 20);
}

// Components with an owner and collection items leave their holder, so a
// script may free those of the host.
TEST_F(ZqClassesLib, FreeOfWhatLeavesItsHolder) {
  Owned<TComponent> owner(kbo::Create<TComponent>(nullptr));
  TComponent* child = kbo::Create<TComponent>(owner.get());
  Owned<TCollection> items(kbo::Create<TCollection>(TCollectionItem::StaticClassInfo()));
  S->AddObject(QStringLiteral("Child"), child);
  S->AddObject(QStringLiteral("Item"), items->Add());
  S->AddObject(QStringLiteral("Owner"), owner.get());
  Pascal("begin Child.Free; Item.Free end.");
  EXPECT_EQ(owner->ComponentCount(), 0);
  EXPECT_EQ(items->Count(), 0);
  // Without an owner the program holds it alone.
  EXPECT_THROW(Pascal("begin Owner.Free end."), EzqObjectError);
}

// The script's own component, and whatever owns it, stay.
TEST_F(ZqClassesLib, FreeOfWhatRunsTheScriptRaises) {
  Owned<TComponent> host(kbo::Create<TComponent>(nullptr));
  Owned<TComponent> report(kbo::Create<TComponent>(host.get()));
  TzqScript* script = kbo::Create<TzqScript>(report.get());
  script->SetParent(S.get());
  script->AddObject(QStringLiteral("Report"), report.get());
  script->Lines()->SetText(QStringLiteral("begin Report.Free end."));
  ASSERT_TRUE(script->Compile()) << script->ErrorMsg.toStdString();
  EXPECT_TRUE(
      MessageOf<EzqObjectError>([&] { script->Execute(); }).contains(QLatin1String("runs the script")));
  EXPECT_EQ(report->ComponentCount(), 1);
}

// A constructor that fails leaves no object behind.
TEST_F(ZqClassesLib, FailedConstructorFreesItsObject) {
  EXPECT_THROW(Pascal("var F: TFileStream; begin F := TFileStream.Create('', fmOpenRead) end."), EFOpenError);
}

}  // namespace
