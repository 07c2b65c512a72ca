#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/xml/kboXML.h"
#include "tests/test_files.h"
#include "tests/unsaveable_file.h"
#include "xml_test_util.h"

namespace {

// A prepared-report-like file: pages marked for partial loading.
const QByteArray kPages = kXmlHead +
                          "\r\n<r n=\"1\">\r\n"
                          "  <p0 ld=\"0\">\r\n"
                          "    <b x=\"1\"/>\r\n"
                          "    <b x=\"2\">\r\n"
                          "      <m/>\r\n"
                          "    </b>\r\n"
                          "  </p0>\r\n"
                          "  <p1 t=\"&#60;\" ld=\"0\"/>\r\n"
                          "  <p2 ld=\"0\">\r\n"
                          "    <c/>\r\n"
                          "  </p2>\r\n"
                          "  <tail/>\r\n"
                          "</r>\r\n";

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList FilesIn(const QTemporaryDir& dir) { return QDir(dir.path()).entryList(QDir::Files); }

// Files of the folder this process holds open; a temporary file may have no
// name in the folder at all.
int OpenFilesIn(const QTemporaryDir& dir) {
  int n = 0;
  for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
    n += fd.symLinkTarget().startsWith(dir.path() + '/');
  return n;
}

void LoadPartially(TkboXMLDocument& doc, const QByteArray& text) {
  doc.LoadFromStream(kbo::MakeOwned<TrickleStream>(text, 5), true);
}

TEST(XMLDocument, PartialLoadingAndLoadItem) {
  TkboXMLDocument doc;
  LoadPartially(doc, kPages);
  TkboXMLItem* r = doc.Root();
  EXPECT_EQ(DumpXML(r), "r[n=\"1\"](p0*,p1[t=\"&#60;\"]*,p2*,tail)");
  EXPECT_TRUE(r->Items(0)->Unloadable());
  EXPECT_EQ(r->Items(0)->Offset(), kPages.indexOf("<r n=\"1\">") + 9);  // from the end of the tag before
  for (int i = 0; i < 3; ++i) doc.LoadItem(r->Items(i));
  EXPECT_EQ(DumpXML(r), "r[n=\"1\"](p0(b[x=\"1\"],b[x=\"2\"](m)),p1[t=\"&#60;\"],p2(c),tail)");
  EXPECT_EQ(r->Items(1)->Prop("t"), "<");
  doc.LoadItem(r->Items(0));  // already loaded: nothing happens
  EXPECT_EQ(r->Items(0)->Count(), 2);

  // Saving a partially loaded document reads the pages back and clears them again.
  TkboXMLDocument partial;
  LoadPartially(partial, kPages);
  partial.SetAutoIndent(true);
  EXPECT_EQ(SaveXML(partial), kPages);
  EXPECT_EQ(DumpXML(partial.Root()), "r[n=\"1\"](p0*,p1[t=\"&#60;\"]*,p2*,tail)");
}

// A document that loads saves to one that loads to the same tree, and a
// partial load with every item loaded again gives that tree too.
TEST(XMLDocument, WhatLoadsSavesAndLoadsAlike) {
  const struct {
    const char* xml;
    const char* tree;
  } cases[] = {
      {"<a><b / ld=\"0\"><c/></b></a>", "a(b(c))"},
      {"<a><b ld=\"0\" ld=\"0\"><c/></b></a>", "a(b(c))"},
      {"<a><b ld=\"1\" ld=\"0\"><c/></b></a>", "a(b[ld=\"1\"](c))"},
      {"<a><b x=\"1\" ld=\"0\" ld=\"0\"><c/></b></a>", "a(b[x=\"1\"](c))"},
      {"<a><b x=\"1\" /  ><c/></b></a>", "a(b[x=\"1\"](c))"},
      {"<a><b x=\"1\"  ><c/></b></a>", "a(b[x=\"1\"](c))"},
      {"<a><b / ld=\"0\"/><c x=\"2\" /></a>", "a(b[/],c[x=\"2\" ])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    const QByteArray text = kXmlHead + c.xml;
    TkboXMLDocument whole;
    TMemoryStream in(text);
    whole.LoadFromStream(in);
    EXPECT_EQ(DumpXML(whole.Root()), c.tree);
    const QByteArray saved = SaveXML(whole);
    EXPECT_EQ(ParseXML(saved), c.tree) << saved.constData();

    TkboXMLDocument partial;
    LoadPartially(partial, text);
    const QByteArray savedPartial = SaveXML(partial);
    EXPECT_EQ(savedPartial.count("ld=\"0\""), QByteArray(c.xml).contains("ld=\"0\"") ? 1 : 0);
    for (int i = 0; i < partial.Root()->Count(); ++i) partial.LoadItem(partial.Root()->Items(i));
    EXPECT_EQ(DumpXML(partial.Root()), c.tree);
    EXPECT_EQ(ParseXML(savedPartial), c.tree);
  }
}

// A deferred load checks the whole document and reads like a whole load;
// the children of marked elements come from its copy when asked for.
TEST(XMLDocument, DeferredLoadingReadsMarkedChildrenOnDemand) {
  TkboXMLDocument doc;
  doc.LoadDeferred(kbo::MakeOwned<TrickleStream>(kPages, 5));
  TkboXMLItem* r = doc.Root();
  EXPECT_EQ(DumpXML(r), "r[n=\"1\"](p0*,p1[t=\"&#60;\"]*,p2*,tail)");
  EXPECT_FALSE(r->Items(0)->Unloadable());
  TkboXMLDocument whole;
  TMemoryStream in(kPages);
  whole.LoadFromStream(in);
  EXPECT_EQ(SaveXML(doc), SaveXML(whole));  // without markers
  EXPECT_EQ(DumpXML(r), "r[n=\"1\"](p0*,p1[t=\"&#60;\"]*,p2*,tail)");
  doc.LoadItem(r->Items(0));
  r->Items(2)->Clear();  // emptied, as a whole load's item would be
  EXPECT_EQ(DumpXML(r), "r[n=\"1\"](p0(b[x=\"1\"],b[x=\"2\"](m)),p1[t=\"&#60;\"]*,p2,tail)");

  // A fault inside a marked element fails the load, with its line.
  QByteArray broken = kPages;
  broken.replace("<m/>", "<m></x>");
  TkboXMLDocument failed;
  try {
    failed.LoadDeferred(kbo::MakeOwned<TMemoryStream>(broken));
    ADD_FAILURE() << "no exception";
  } catch (const TkboInvalidXMLException& e) {
    EXPECT_EQ(e.Line(), 6);
  }
}

// An item read from the copy of a deferred load and released goes back to
// it, and saves as before; once every item it kept was read, the copy goes
// and an item read last stays in memory.
TEST(XMLDocument, ReleasedItemsGoBackToTheCopyUntilNoneIsLeftThere) {
  TkboXMLDocument whole;
  TMemoryStream in(kPages);
  whole.LoadFromStream(in);
  const QByteArray saved = SaveXML(whole);

  TkboXMLDocument doc;
  doc.LoadDeferred(kbo::MakeOwned<TMemoryStream>(kPages));
  TkboXMLItem* r = doc.Root();
  EXPECT_TRUE(doc.HoldsDeferredCopy());
  for (int round = 0; round < 2; ++round) {
    doc.LoadItem(r->Items(0));
    EXPECT_EQ(DumpXML(r->Items(0)), "p0(b[x=\"1\"],b[x=\"2\"](m))");
    EXPECT_TRUE(doc.ReleaseItem(r->Items(0)));
    EXPECT_EQ(DumpXML(r), "r[n=\"1\"](p0*,p1[t=\"&#60;\"]*,p2*,tail)");
  }
  EXPECT_FALSE(doc.ReleaseItem(r->Items(3)));  // never in the copy
  EXPECT_EQ(SaveXML(doc), saved);

  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(doc.HoldsDeferredCopy());
    doc.LoadItem(r->Items(i));
  }
  EXPECT_FALSE(doc.HoldsDeferredCopy());
  EXPECT_FALSE(doc.ReleaseItem(r->Items(2)));
  EXPECT_EQ(DumpXML(r), "r[n=\"1\"](p0(b[x=\"1\"],b[x=\"2\"](m)),p1[t=\"&#60;\"],p2(c),tail)");
  EXPECT_EQ(SaveXML(doc), saved);

  // Nothing marked, nothing kept.
  TkboXMLDocument plain;
  plain.LoadDeferred(kbo::MakeOwned<TMemoryStream>(QByteArray(kPages).replace(" ld=\"0\"", "")));
  EXPECT_FALSE(plain.HoldsDeferredCopy());
  EXPECT_EQ(SaveXML(plain), saved);
}

TEST(XMLDocument, UnloadAndLoadItemThroughTheTemporaryFile) {
  QTemporaryDir dir;
  TkboXMLDocument doc;
  doc.SetTempDir(dir.path());
  doc.Root()->SetName("r");
  TkboXMLItem* pages[3];
  for (int i = 0; i < 3; ++i) {
    pages[i] = doc.Root()->Add("page" + QByteArray::number(i));
    pages[i]->SetUnloadable(true);
    if (i != 1) pages[i]->SetProp("n", QByteArray::number(i) + "&\"");
    for (int j = 0; j < i * 2; ++j) pages[i]->Add("v")->SetProp("j", QByteArray::number(j));
  }
  const QByteArray before = DumpXML(doc.Root());
  const QByteArray saved = SaveXML(doc);
  for (TkboXMLItem* page : pages) doc.UnloadItem(page);
  EXPECT_EQ(OpenFilesIn(dir), 1);
  EXPECT_EQ(DumpXML(doc.Root()), "r(page0[n=\"0&#38;&#34;\"]*,page1*,page2[n=\"2&#38;&#34;\"]*)");
  EXPECT_EQ(SaveXML(doc), saved);  // written from the temporary file
  doc.UnloadItem(pages[0]);        // not loaded: nothing happens
  for (int i : {2, 0, 1}) doc.LoadItem(pages[i]);
  EXPECT_EQ(DumpXML(doc.Root()), before);

  // Again, so that the second copies are read from the end of the file.
  pages[1]->Add("new");
  doc.UnloadItem(pages[1]);
  doc.LoadItem(pages[1]);
  EXPECT_EQ(DumpXML(pages[1]), "page1(v[j=\"0\"],v[j=\"1\"],new)");

  doc.Clear();
  EXPECT_EQ(OpenFilesIn(dir), 0);
  EXPECT_TRUE(FilesIn(dir).isEmpty());
}

TEST(XMLDocument, UnloadingAnItemThatHoldsUnloadedItems) {
  TkboXMLDocument doc;
  doc.Root()->SetName("r");
  TkboXMLItem* outer = doc.Root()->Add("outer");
  outer->SetUnloadable(true);
  TkboXMLItem* inner = outer->Add("inner");
  inner->SetUnloadable(true);
  inner->Add("x")->SetProp("v", QByteArray(100000, 'v'));  // longer than a write buffer
  outer->Add("y");
  doc.UnloadItem(inner);
  doc.UnloadItem(outer);  // reads inner back from the file it appends to
  doc.LoadItem(outer);
  EXPECT_EQ(DumpXML(outer), "outer(inner(x[v=\"" + QByteArray(100000, 'v') + "\"]),y)");
}

// Items left on disk by a partial load and items unloaded later each come
// from their own store.
TEST(XMLDocument, PartialLoadingAndUnloadingTogether) {
  TkboXMLDocument doc;
  LoadPartially(doc, kPages);
  TkboXMLItem* r = doc.Root();
  doc.LoadItem(r->Items(0));
  r->Items(0)->Add("added");
  doc.UnloadItem(r->Items(0));
  doc.LoadItem(r->Items(2));
  doc.UnloadItem(r->Items(2));
  const QByteArray saved = SaveXML(doc);
  for (int i = 0; i < 3; ++i) doc.LoadItem(r->Items(i));
  const QByteArray expected = "r[n=\"1\"](p0(b[x=\"1\"],b[x=\"2\"](m),added),p1[t=\"&#60;\"],p2(c),tail)";
  EXPECT_EQ(DumpXML(r), expected);
  EXPECT_EQ(ParseXML(saved), expected);
}

TEST(XMLDocument, LoadingAgainReplacesEverything) {
  QTemporaryDir dir;
  TkboXMLDocument doc;
  doc.SetTempDir(dir.path());
  LoadPartially(doc, kPages);
  doc.LoadItem(doc.Root()->Items(0));
  doc.UnloadItem(doc.Root()->Items(0));
  TStringStream second(kXmlHead + "<other b=\"2\"><z/></other>");
  doc.LoadFromStream(second);
  EXPECT_EQ(DumpXML(doc.Root()), "other[b=\"2\"](z)");
  EXPECT_TRUE(FilesIn(dir).isEmpty());
}

TEST(XMLDocument, FailedPartialLoadKeepsWhatWasRead) {
  TkboXMLDocument doc;
  EXPECT_THROW(LoadPartially(doc, kXmlHead + "<r><p ld=\"0\"><b/></p><q x=\"1\""), TkboInvalidXMLException);
  EXPECT_EQ(DumpXML(doc.Root()), "r(p*)");
  doc.LoadItem(doc.Root()->Items(0));
  EXPECT_EQ(DumpXML(doc.Root()), "r(p(b))");
}

TEST(XMLDocument, SaveToFileThenReadsUnloadedItemsFromTheNewFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.kbv"));
  WriteTestFile(path, kPages);
  TkboXMLDocument doc;
  doc.SetTempDir(dir.path());
  doc.LoadFromFile(path);
  doc.LoadItem(doc.Root()->Items(0));
  doc.Root()->Items(0)->SetProp("changed", "1");
  doc.UnloadItem(doc.Root()->Items(0));
  doc.SaveToFile(path);  // over the file it was loaded from
  EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("a.kbv")});
  EXPECT_EQ(DumpXML(doc.Root()), "r[n=\"1\"](p0[changed=\"1\"]*,p1[t=\"&#60;\"]*,p2*,tail)");
  for (int i = 0; i < 3; ++i) doc.LoadItem(doc.Root()->Items(i));
  EXPECT_EQ(DumpXML(doc.Root()),
            "r[n=\"1\"](p0[changed=\"1\"](b[x=\"1\"],b[x=\"2\"](m)),p1[t=\"&#60;\"],p2(c),tail)");
  EXPECT_TRUE(ReadFile(path).startsWith(kXmlHead + "<r n=\"1\"><p0 changed=\"1\" ld=\"0\"><b x=\"1\"/>"));
}

TEST(XMLDocument, FailedSaveToFileLosesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.kbv"));
  WriteTestFile(path, kPages);
  TkboXMLDocument doc;
  doc.SetTempDir(dir.path());
  doc.LoadFromFile(path);
  doc.LoadItem(doc.Root()->Items(2));
  doc.UnloadItem(doc.Root()->Items(2));

  // The rename cannot replace a folder; the folder for the new file is missing.
  const QString folder = dir.filePath(QStringLiteral("folder"));
  ASSERT_TRUE(QDir().mkdir(folder));
  EXPECT_THROW(doc.SaveToFile(folder), EWriteError);
  EXPECT_THROW(doc.SaveToFile(dir.filePath(QStringLiteral("missing/b.kbv"))), EFCreateError);
  EXPECT_EQ(kbotest::SaveLeftovers(dir.path()), QStringList());
  EXPECT_EQ(ReadFile(path), kPages);

  for (int i = 0; i < 3; ++i) doc.LoadItem(doc.Root()->Items(i));  // both stores still there
  EXPECT_EQ(DumpXML(doc.Root()), "r[n=\"1\"](p0(b[x=\"1\"],b[x=\"2\"](m)),p1[t=\"&#60;\"],p2(c),tail)");
}

// Another save of the same file may be writing its own temporary file: a
// save neither removes, follows nor renames what it did not create.
TEST(XMLDocument, SaveToFileLeavesOtherTemporaryFilesAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.kbt"));
  const QString victim = dir.filePath(QStringLiteral("victim"));
  WriteTestFile(victim, "keep");
  WriteTestFile(path + QStringLiteral(".tmp"), "other");
  ASSERT_TRUE(QFile::link(victim, path + QStringLiteral(".x.tmp")));
  TkboXMLDocument doc;
  doc.Root()->SetName("t");
  doc.SaveToFile(path);
  doc.SaveToFile(path);
  EXPECT_EQ(ReadFile(victim), "keep");
  EXPECT_EQ(ReadFile(path + QStringLiteral(".tmp")), "other");
  EXPECT_EQ(ReadFile(path), kXmlHead + "<t/>");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 4);
}

TEST(XMLDocument, TemporaryFileGoesWithTheDocument) {
  QTemporaryDir dir;
  {
    TkboXMLDocument doc;
    doc.SetTempDir(dir.path());
    TkboXMLItem* page = doc.Root()->Add("p");
    page->SetUnloadable(true);
    doc.UnloadItem(page);
    EXPECT_EQ(OpenFilesIn(dir), 1);
  }
  EXPECT_EQ(OpenFilesIn(dir), 0);
  EXPECT_TRUE(FilesIn(dir).isEmpty());

  TkboXMLDocument doc;  // a missing folder falls back to the system's
  doc.SetTempDir(dir.filePath(QStringLiteral("missing")));
  TkboXMLItem* page = doc.Root()->Add("p");
  page->SetUnloadable(true);
  page->Add("c");
  doc.UnloadItem(page);
  doc.LoadItem(page);
  EXPECT_EQ(DumpXML(page), "p(c)");
}

}  // namespace
