// Lists, string lists and collections as scripts use them, in the four
// languages.
#include <gtest/gtest.h>

#include "platform/kernel/kboCollections.h"
#include "platform/kernel/kboList.h"
#include "script/core/zq_iobjects.h"
#include "tests/exception_message.h"
#include "tests/script/classes/zq_classes_fixture.h"

namespace {

// The items go in as y, x, and setting Sorted afterwards must reorder what is already there,
// giving x,y. L[0] reads through the default property, so it sees the new order too.
TEST_F(ZqClassesLib, StringListInPascalScript) {
  EXPECT_EQ(
      Pascal("var L: TStringList; begin L := TStringList.Create; with L do begin Add('y'); Add('x') end;"
             " L.Sorted := True; Print(L.CommaText); Print(L[0]); Print(L.Count); L.Free end."),
      (QStringList{"x,y", "x", "2"}));
}

// Each language creates a list, adds "b" and "a", sorts and prints a,b.
TEST_F(ZqClassesLib, StringListInEachLanguage) {
  // The programs differ in how each language writes the same steps: new and delete in C++Script, a
  // With block and a Sort without parentheses in BasicScript, and a call of Free in JScript.
  const struct {
    const char* Language;
    const char* Program;
  } cases[] = {
      {"C++Script",
       "TStringList L;\n"
       "{ L = new TStringList; L.Add(\"b\"); L.Add(\"a\"); L.Sort(); Print(L.CommaText); delete L; }"},
      {"BasicScript",
       "Dim L\n"
       "L = TStringList.Create\n"
       "With L\n  Add(\"b\")\n  Add(\"a\")\n  Sort\nEnd With\n"
       "Print(L.CommaText)\nL.Free\n"},
      {"JScript",
       "var L = new TStringList;\n"
       "L.Add(\"b\"); L.Add(\"a\"); L.Sort(); Print(L.CommaText); L.Free();"},
  };
  for (const auto& c : cases) {
    Printed().clear();
    Run(c.Language, QString::fromUtf8(c.Program));
    EXPECT_EQ(Printed(), QStringList{"a,b"}) << c.Language;
  }
}

TEST_F(ZqClassesLib, StringListMembers) {
  // Every body starts with a new, empty list. In the CommaText case the items a, b c, d become z,
  // a, b c, d by Insert; Move(0, 3) puts z last and Delete(0) drops a. That leaves "b c",d,z with
  // z at index 2. An enumeration prints as its number, so dupError shows as 2.
  ExpectPrinted(
      "var L: TStringList; I: Integer; begin L := TStringList.Create; %1 L.Free end.",
      {
          // The class written is built, whatever class registered Create.
          {"Print(L.ClassName); Print(L.Add('a')); Print(L.Add('b'));", {"TStringList", "0", "1"}},
          // Find on a sorted list: false and the place where the text would go.
          {"L.Sorted := True; L.Add('a'); L.Add('c'); I := -1; Print(L.Find('b', I)); Print(I);"
           " Print(L.Find('c', I)); Print(I);",
           {"False", "1", "True", "1"}},
          // Values: a missing name reads empty; writing adds name=value, then replaces it.
          {"Print(L.Values['k']); L.Values['k'] := 'v'; Print(L.Text); L.Values['k'] := 'w';"
           " Print(L.CommaText); Print(L.Names[0]); Print(L.IndexOfName('k'));",
           {"", "k=v\n", "k=w", "k", "0"}},
          {"L.CommaText := 'a,\"b c\",d'; Print(L.Count); Print(L[1]); L.Insert(0, 'z'); L.Move(0, 3);"
           " L.Delete(0); Print(L.CommaText); Print(L.IndexOf('z')); Print(L.IndexOf('q'));",
           {"3", "b c", "\"b c\",d,z", "2", "-1"}},
          {"L.Text := 'one' + #10 + 'two'; L[1] := 'three'; Print(L.CommaText);", {"one,three"}},
          {"L.AddObject('me', L); Print(L.IndexOfObject(L)); Print(L.Objects[0].ClassName);"
           " L.Objects[0] := nil; Print(L.IndexOfObject(L));",
           {"0", "TStringList", "-1"}},
          {"L.Duplicates := dupError; L.Sorted := True; L.Add('a'); Print(L.Duplicates);", {"2"}},
      });
}

TEST_F(ZqClassesLib, HostErrorsReachTheScript) {
  const struct {
    const char* Body;
    const char* Message;
  } cases[] = {
      {"L.Sorted := True; L.Duplicates := dupError; L.Add('a'); L.Add('a');", "duplicates"},
      {"Print(L[3]);", "out of bounds"},
      {"L.Duplicates := 7;", "no TDuplicates value"},
  };
  // The list belongs to the host, since each program ends in an exception and would never reach a
  // Free of its own. A new one under the same name keeps the sorting and items of one case out of
  // the next. Messages are compared by a fragment only.
  for (const auto& c : cases) {
    Host<TStringList>(QStringLiteral("L"));
    const QString message =
        MessageOf<Exception>([&] { Pascal(QStringLiteral("begin %1 end.").arg(QLatin1String(c.Body))); });
    EXPECT_TRUE(message.contains(QLatin1String(c.Message))) << c.Body << ": " << message.toStdString();
  }
}

// The list goes from A, B to B, A, B by Insert, so Count is 3. Remove(B) takes the first match, at
// 0, and leaves A, B. Writing L[0] makes it B, B, so A is no longer found; Delete leaves one entry
// and Clear none. Remove of something not in the list gives -1. The list does not free its
// entries: A and B are still freed after it.
TEST_F(ZqClassesLib, ListOfObjects) {
  EXPECT_EQ(
      Pascal("var L: TList; A, B: TStringList; begin L := TList.Create; A := TStringList.Create;"
             " B := TStringList.Create; Print(L.Add(A)); Print(L.Add(B)); Print(L.Remove(L));"
             " Print(L.IndexOf(B)); L.Insert(0, B); Print(L.Count); Print(L.Remove(B)); Print(L.IndexOf(B));"
             " L[0] := B; Print(L.IndexOf(A)); L.Delete(0); Print(L.Count); L.Clear; Print(L.Count);"
             " L.Free; A.Free; B.Free end."),
      (QStringList{"0", "1", "-1", "1", "3", "0", "1", "-1", "1", "0"}));
}

// An entry whose object the script freed is an error to read, not memory.
TEST_F(ZqClassesLib, ListEntryFreedMeanwhileRaises) {
  // The host holds the list, so it outlives A within the program. Its entry stays in place after
  // A.Free, and reading it must be checked against the objects still alive before ClassName is
  // asked for.
  EXPECT_EQ(MessageOf<EzqObjectError>([&] {
              Host<TList>(QStringLiteral("L"));
              Pascal(
                  "var A: TStringList; begin A := TStringList.Create; L.Add(A); A.Free; "
                  "Print(L[0].ClassName) end.");
            }),
            "Invalid object reference");
}

TEST_F(ZqClassesLib, CollectionOfTheHost) {
  Owned<TCollection> items(kbo::Create<TCollection>(TCollectionItem::StaticClassInfo()));
  items->Add();
  items->Add();
  // Added after the two items exist; the script works on the host's own collection and not on a
  // copy, so its Clear empties items itself.
  S->AddObject(QStringLiteral("Items"), items.get());
  EXPECT_EQ(
      Pascal("begin Print(Items.Count); Print(Items[1].ClassName); Items.Clear; Print(Items.Count) end."),
      (QStringList{"2", "TCollectionItem", "0"}));
  // After the script's Clear this is the only item, at index 0, which makes 1 the first index out
  // of range. The host's EListError must come through with its type and message unchanged.
  items->Add();
  EXPECT_EQ(MessageOf<EListError>([&] { Pascal("begin Print(Items[1].ClassName) end."); }),
            "List index (1) out of bounds");
}

// Assign copies through the object's own operation; the classes that
// cannot meet raise.
TEST_F(ZqClassesLib, AssignCopiesState) {
  EXPECT_EQ(
      Pascal("var A, B: TStringList; begin A := TStringList.Create; B := TStringList.Create; A.Add('q');"
             " B.Assign(A); Print(B.CommaText); A.Free; B.Free end."),
      QStringList{"q"});
  // A string list cannot take its contents from a plain component. Only that some message arrives
  // is checked, not its wording.
  EXPECT_FALSE(MessageOf<Exception>([&] {
                 Host<TStringList>(QStringLiteral("A"));
                 // Created without an owner, so that Held is the only holder of the component.
                 Host<TComponent>(QStringLiteral("C"), nullptr);
                 Pascal("begin A.Assign(C) end.");
               }).isEmpty());
}

TEST_F(ZqClassesLib, ComponentWithOwner) {
  // Only O is freed by name, because C belongs to it. Comparing Owner with O and with nil shows
  // that object references, the empty one included, compare by identity in a script.
  EXPECT_EQ(Pascal("var O, C: TComponent; begin O := TComponent.Create(nil); C := TComponent.Create(O);"
                   " Print(C.Owner = O); Print(O.Owner = nil); O.Free end."),
            (QStringList{"True", "True"}));
}

// Create builds the class written, through whichever class registered it.
TEST_F(ZqClassesLib, CreateBuildsTheClassWritten) {
  // O is declared as TObject, so ClassName can only give the expected text if the object itself
  // was built as the class written before Create. TComponent needs its owner argument, hence the
  // nil.
  ExpectPrinted("var O: TObject; begin O := %1; Print(O.ClassName); O.Free end.",
                {{"TObject.Create", {"TObject"}},
                 {"TList.Create", {"TList"}},
                 {"TMemoryStream.Create", {"TMemoryStream"}},
                 {"TzqXMLDocument.Create", {"TzqXMLDocument"}},
                 {"TComponent.Create(nil)", {"TComponent"}}});
}

TEST_F(ZqClassesLib, ConstantsAndEnumerations) {
  // Constants and enumeration values both print as plain numbers. fmCreate is $FF00, which must
  // arrive as 65280 and not as a negative 16-bit number; dupAccept and poLandscape are each the
  // second value of their type, counted from 0, and so print 1.
  EXPECT_EQ(Pascal("begin Print(fmCreate); Print(fmShareExclusive); Print(fmShareDenyNone); Print(soFromEnd);"
                   " Print(dupAccept); Print(poLandscape) end."),
            (QStringList{"65280", "16", "64", "2", "1", "1"}));
}

}  // namespace
