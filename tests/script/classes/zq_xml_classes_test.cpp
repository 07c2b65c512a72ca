// The script XML tree as scripts use it.
#include <gtest/gtest.h>

#include "script/core/zq_iobjects.h"
#include "script/xml/zq_xml.h"
#include "tests/exception_message.h"
#include "tests/script/classes/zq_classes_fixture.h"

namespace {

TEST_F(ZqClassesLib, XMLItemMembers) {
  EXPECT_EQ(
      Pascal(
          "var R, A, B: TzqXMLItem; begin R := TzqXMLItem.Create; R.Name := 'root'; A := R.Add;"
          " A.Name := 'a'; A.Prop['k'] := 'v<1>'; B := TzqXMLItem.Create; B.Name := 'b'; R.InsertItem(0, B);"
          " Print(R.Count); Print(R[0].Name); Print(R.Find('A')); Print(R.Find('none'));"
          " Print(R.FindItem('c').Parent = R); Print(R.Count); Print(A.Prop['k']); Print(A.Text);"
          " Print(B.Root = R); A.Data := 7; Print(A.Data); B.AddItem(A); Print(B.Items[0].Name);"
          " A.Free; Print(B.Count); R.Clear; Print(R.Count); R.Free end."),
      (QStringList{"2", "b", "1", "-1", "True", "3", "v<1>", "k=\"v&#60;1&#62;\"", "True", "7", "a", "0",
                   "0"}));
}

// A script builds a document, saves it and reads it back.
TEST_F(ZqClassesLib, XMLDocumentThroughAStream) {
  EXPECT_EQ(
      Pascal("var D, E: TzqXMLDocument; M: TMemoryStream; begin D := TzqXMLDocument.Create;"
             " D.Root.Name := 'list'; D.Root.Add.Name := 'one'; D.Root.Items[0].Prop['n'] := '1';"
             " M := TMemoryStream.Create; D.SaveToStream(M); M.Position := 0; E := TzqXMLDocument.Create;"
             " E.LoadFromStream(M); Print(E.Root.Name); Print(E.Root[0].Name); Print(E.Root[0].Prop['n']);"
             " D.Free; E.Free; M.Free end."),
      (QStringList{"list", "one", "1"}));
}

// The document's root is the document's: neither freed nor moved.
TEST_F(ZqClassesLib, DocumentRootStaysWithItsDocument) {
  for (const char* body : {"D.Root.Free;", "I.AddItem(D.Root);", "I.InsertItem(0, D.Root);"}) {
    Host<TzqXMLDocument>(QStringLiteral("D"));
    Host<TzqXMLItem>(QStringLiteral("I"))->Add();
    EXPECT_TRUE(MessageOf<EzqObjectError>([&] {
                  Pascal(QStringLiteral("begin %1 end.").arg(QLatin1String(body)));
                }).contains(QLatin1String("belongs to")))
        << body;
  }
  // An item that no tree holds any more may be freed: the document's
  // child and the items a script created.
  EXPECT_EQ(Pascal("var Doc: TzqXMLDocument; It: TzqXMLItem; begin Doc := TzqXMLDocument.Create;"
                   " It := Doc.Root.Add; It.Free; Print(Doc.Root.Count); Doc.Free end."),
            QStringList{"0"});
}

TEST_F(ZqClassesLib, XMLItemCannotHoldItself) {
  S->AddObject(QStringLiteral("R"), Host<TzqXMLItem>(QStringLiteral("Top"))->Add());
  EXPECT_EQ(MessageOf<EListError>([&] { Pascal("begin R.Add.AddItem(R) end."); }),
            "An XML item cannot contain itself");
}

}  // namespace
