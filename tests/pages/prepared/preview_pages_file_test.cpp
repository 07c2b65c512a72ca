// Prepared report files: every sample survives load and save unchanged,
// through files and through partially loaded streams; the generator still
// writes the committed samples; hostile files give clear or listed errors
// and leave the pages shown before, and a failing save leaves the old file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/io/kboGZip.h"
#include "model/io/kboGZipCompressor.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReportOptions.h"
#include "model/util/kboRes.h"
#include "pages/prepared/kboDictionary.h"
#include "pages/prepared/kboOutline.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/graphics/kboPicture.h"
#include "tests/data/kbv/kbv_samples.h"
#include "tests/exception_message.h"
#include "tests/pages/drawtext_testutil.h"
#include "tests/pages/prepared/preview_pages_fixture.h"
#include "tests/platform/canvas_testutil.h"
#include "tests/unsaveable_file.h"

namespace {

const QString kSamples = QStringLiteral(KBO_TEST_DATA "/kbv");

QString Sample(const char* name) { return kSamples + u'/' + QLatin1String(name); }

QByteArray FileBytes(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The report's four values a file carries.
std::string ReportValues(TkboReport* report) {
  return QStringLiteral("%1 %2 %3 [%4]")
      .arg(report->DotMatrixReport())
      .arg(report->PreviewOptions()->OutlineVisible)
      .arg(report->PreviewOptions()->OutlineWidth)
      .arg(report->ReportOptions()->Name)
      .toStdString();
}

// Writing breaks after Limit bytes, as a full disk does; reading breaks
// once ReadsFail is set, as a removed medium does.
class BreakingStream : public TMemoryStream {
 public:
  BreakingStream(const QByteArray& bytes, int64_t limit) : TMemoryStream(bytes), FLimit(limit) {}
  int64_t Write(const void* buffer, int64_t count) override {
    if (Position() + count > FLimit) throw EWriteError(QStringLiteral("The disk is full"));
    return TMemoryStream::Write(buffer, count);
  }
  int64_t Read(void* buffer, int64_t count) override {
    if (ReadsFail) throw EReadError(QStringLiteral("The medium is gone"));
    return TMemoryStream::Read(buffer, count);
  }
  bool ReadsFail = false;

 private:
  int64_t FLimit;
};

class PreparedFileTest : public PreviewPagesTest {
 protected:
  // The text of every page and object of the store, one line each.
  static std::string AllPages(TkboPreviewPages* store) {
    std::string texts;
    for (int i = 0; i < store->Count(); ++i) {
      const TkboPageHandle built = store->GetPage(i);
      texts += built ? Texts(built.get()) : std::string("(no page)\n");
    }
    return texts;
  }
  static QByteArray Saved(TkboPreviewPages* store) {
    TMemoryStream stream;
    store->SaveToStream(stream);
    return stream.Data();
  }
  // A second report to load into.
  TkboPreviewPages* Other() {
    if (!FOther) FOther = kbo::Create<TTestReport>(nullptr);
    return kbo::As<TkboPreviewPages>(FOther->PreviewPages());
  }
  void TearDown() override { TObject::Free(FOther); }
  // Pages through the protocol; the text of memo 1 names the page.
  void WriteThreePages() { WritePages(3); }
  void WritePages(int count) {
    StartRun();
    engine->SetFinalPass(true);
    for (int i = 1; i <= count; ++i) {
      memo1->SetText(QStringLiteral("Page %1").arg(i));
      AddHeaderPage();
    }
    pages->Finish();
  }
  // Whether an error of the report holds What.
  bool HasError(const QString& what) const { return report->Errors().Text().contains(what); }

  TTestReport* FOther = nullptr;
};

// xmllint, when installed, agrees that the bytes are well-formed XML.
void ExpectWellFormed(const QByteArray& bytes) {
  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  if (xmllint.isEmpty()) return;
  QProcess process;
  process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("-")});
  process.write(bytes);
  process.closeWriteChannel();
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

TEST_F(PreparedFileTest, EverySampleSurvivesLoadAndSave) {
  for (const char* name :
       {"invoice.kbv", "mixed_paper.kbv", "whole_pages.kbv", "dot_matrix.kbv", "handwritten.kbv"}) {
    SCOPED_TRACE(name);
    report->Errors().Clear();
    ASSERT_TRUE(pages->LoadFromFile(Sample(name), true));
    EXPECT_EQ(report->Errors().Count(), 0) << report->Errors().Text().toStdString();
    EXPECT_GT(pages->Count(), 0);
    const std::string original = AllPages(pages);
    const QByteArray first = Saved(pages);
    ExpectWellFormed(first);
    EXPECT_FALSE(first.contains("ld=\"0\""));

    // Loaded again elsewhere, the pages and the report's values come back
    // and a second save writes the same bytes.
    TMemoryStream stream(first);
    Other()->LoadFromStream(stream, false);
    EXPECT_EQ(AllPages(Other()), original);
    EXPECT_EQ(ReportValues(FOther), ReportValues(report));
    EXPECT_EQ(Saved(Other()), first);
    EXPECT_EQ(Saved(Other()), first);

    // The same from a stream loaded partially, which stays the pages' store;
    // pages left in it keep their markers.
    TMemoryStream partial(FileBytes(Sample(name)));
    Other()->LoadFromStream(partial, true);
    EXPECT_EQ(AllPages(Other()), original);
    EXPECT_EQ(Saved(Other()).replace(" ld=\"0\"", ""), first);
  }
}

TEST_F(PreparedFileTest, TheInvoiceCarriesItsReportValuesOutlineAndAnchors) {
  ASSERT_TRUE(pages->LoadFromFile(Sample("invoice.kbv"), false));
  EXPECT_EQ(ReportValues(report), "0 1 180 [Invoices \"Kobalo\" & Co, M\u00e4rz]");
  EXPECT_EQ(pages->Count(), 3);
  EXPECT_EQ(pages->FileFolder(), QDir(kSamples).absolutePath());
  TMemoryStream stream(FileBytes(Sample("invoice.kbv")));
  pages->LoadFromStream(stream, false);
  EXPECT_EQ(pages->FileFolder(), QString());
  EXPECT_EQ(pages->GetAnchorPage(QStringLiteral("totals 1002")), 3);
  EXPECT_EQ(pages->PictureCache()->Count(), 1);
  // The outline reads the loaded document.
  pages->Outline()->LevelRoot();
  ASSERT_EQ(pages->Outline()->Count(), 2);
  QString text;
  int pageIndex = -1, top = -1;
  pages->Outline()->GetItem(1, text, pageIndex, top);
  EXPECT_EQ(text, QStringLiteral("Invoice 1002"));
  EXPECT_EQ(pageIndex, 2);
  // Every page shows the logo from the one cached picture.
  for (int i = 0; i < pages->Count(); ++i) {
    auto* logo = kbo::As<TkboPictureView>(pages->GetPage(i)->FindObject(QStringLiteral("Logo")));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Picture()->Width(), 24) << i;
  }
}

TEST_F(PreparedFileTest, AFileWrittenByHandIsReadByElementNameInAnyOrder) {
  ASSERT_TRUE(pages->LoadFromFile(Sample("handwritten.kbv"), true));
  EXPECT_EQ(ReportValues(report), "0 1 150 [Written & indented by hand]");
  ASSERT_EQ(pages->Count(), 2);
  struct Expected {
    int Page;
    const char* Object;
    const char* Text;
    double Top;
  };
  for (const Expected& e :
       {Expected{0, "Greeting", "Hello, first page", 10},
        Expected{0, "Note", "Tab\tand <angle> \"quoted\"", 30}, Expected{1, "Greeting", "Second page", 10}}) {
    SCOPED_TRACE(e.Object);
    auto* memo = kbo::As<TkboMemoView>(pages->GetPage(e.Page)->FindObject(QLatin1String(e.Object)));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Memo()->Text(), QString::fromUtf8(e.Text) + memo->Memo()->LineBreak());
    EXPECT_EQ(memo->Top(), e.Top);
  }
  // The note's italic comes from its source; an object of no source stands
  // on the second page as written.
  EXPECT_EQ(kbo::As<TkboMemoView>(pages->GetPage(0)->FindObject(QStringLiteral("Note")))->Font()->Style(),
            TFontStyles({fsItalic}));
  EXPECT_EQ(pages->GetPage(1)->AllObjects().size(), 3);
  EXPECT_EQ(pages->GetAnchorPage(QStringLiteral("Second")), 2);
  pages->SetCurPage(1);
  EXPECT_EQ(pages->GetLogicalPageNo(), 2);
  EXPECT_EQ(pages->GetLogicalTotalPages(), 2);
  int column = 0;
  double position = -1;
  pages->RestoreColumnState(column, position);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(position, 0);
  pages->Outline()->LevelRoot();
  ASSERT_EQ(pages->Outline()->Count(), 1);
  pages->Outline()->LevelDown(0);
  EXPECT_EQ(pages->Outline()->Count(), 1);
}

TEST_F(PreparedFileTest, TheGeneratorWritesTheCommittedSamples) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  WriteKbvSamples(dir.path());
  for (const QString& name : KbvSampleNames()) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray written = FileBytes(dir.filePath(name));
    EXPECT_FALSE(written.isEmpty());
    EXPECT_LT(written.size(), 100 * 1024);
    EXPECT_TRUE(written == FileBytes(kSamples + u'/' + name)) << "run kbo_make_kbv_samples to refresh";
    if (written.startsWith("<?xml") && name != QStringLiteral("truncated.kbv")) ExpectWellFormed(written);
  }
  EXPECT_TRUE(FileBytes(dir.filePath(QStringLiteral("invoice.kbv"))) ==
              FileBytes(QStringLiteral(KBO_TEST_DATA "/../../resources/samples/sample.kbv")));
}

TEST_F(PreparedFileTest, TheMinimalFileLoadsAsNoPagesAndSavesEveryElement) {
  TMemoryStream stream(QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport/>"));
  pages->LoadFromStream(stream, false);
  EXPECT_EQ(pages->Count(), 0);
  EXPECT_EQ(Saved(pages).toStdString(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><previewpages/><report><TkboReport "
            "DotMatrixReport=\"0\" PreviewOptions.OutlineVisible=\"0\" PreviewOptions.OutlineWidth=\"120\" "
            "ReportOptions.Name=\"\"/></report><sourcepages/><dictionary/><picturecache/></preparedreport>");
}

TEST_F(PreparedFileTest, AMissingFileLeavesThePagesOrRaises) {
  WriteThreePages();
  const std::string before = AllPages(pages);
  const QString missing = QStringLiteral(KBO_TEST_DATA "/kbv/no such file.kbv");
  EXPECT_FALSE(pages->LoadFromFile(missing, false));
  EXPECT_FALSE(MessageOf<EFOpenError>([&] { pages->LoadFromFile(missing, true); }).isEmpty());
  EXPECT_EQ(AllPages(pages), before);
}

TEST_F(PreparedFileTest, AFullLoadDropsTheUnloadMarkers) {
  StartRun();
  for (int i = 0; i < 4; ++i) AddHeaderPage();
  pages->Finish();
  const QByteArray written = Saved(pages);
  EXPECT_EQ(written.count("ld=\"0\""), 2);
  TMemoryStream stream(written);
  Other()->LoadFromStream(stream, false);
  EXPECT_FALSE(Saved(Other()).contains("ld=\"0\""));
}

// A whole load keeps its own copy of the bytes: the pages come back after
// the stream is gone. Elements other than pages that a file marks to stay
// on disk are read at once, as the store reads them directly.
TEST_F(PreparedFileTest, AWholeLoadOutlivesItsStreamWhereverAFileHasMarkers) {
  WriteThreePages();
  const std::string original = AllPages(pages);
  const QByteArray written = Saved(pages);
  TMemoryStream plain(written);
  Other()->LoadFromStream(plain, false);
  const QByteArray saved = Saved(Other());
  for (const char* element : {"preparedreport", "previewpages", "sourcepages"}) {
    SCOPED_TRACE(element);
    const QByteArray tag = '<' + QByteArray(element) + '>';
    ASSERT_TRUE(written.contains(tag));
    QByteArray marked = written;
    marked.replace(tag, '<' + QByteArray(element) + " ld=\"0\">");
    {
      TMemoryStream stream(marked);
      Other()->LoadFromStream(stream, false);
    }
    EXPECT_EQ(AllPages(Other()), original);
    EXPECT_EQ(Saved(Other()), saved);
  }
}

// A page read after a whole load keeps its objects (in the cache), not its
// items: they go back to the load's copy, so that reading every page holds
// one page's items at a time, and the page still saves as it was read. The
// copy goes once no page is left in it, and the page read last stays.
TEST_F(PreparedFileTest, APageReadAfterAWholeLoadGoesBackToTheCopy) {
  WritePages(4);
  const std::string original = AllPages(pages);
  const QByteArray written = Saved(pages);
  {
    TMemoryStream stream(written);
    Other()->LoadFromStream(stream, false);
  }
  ASSERT_EQ(Other()->Count(), 4);  // looks the pages item up
  const TkboXMLItem* third = Other()->PagesItem()->Items(2);
  const TkboXMLItem* fourth = Other()->PagesItem()->Items(3);
  ASSERT_FALSE(third->Loaded());
  const QByteArray loaded = Saved(Other());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(AllPages(Other()), original);
    for (const TkboXMLItem* item : {third, fourth}) {
      EXPECT_FALSE(item->Loaded());
      EXPECT_EQ(item->Count(), 0);
    }
    Other()->ClearCache();
  }
  EXPECT_TRUE(Other()->XMLDoc()->HoldsDeferredCopy());
  EXPECT_EQ(Saved(Other()), loaded);

  Other()->ModifyPage(2, Other()->GetPage(2).get());
  EXPECT_TRUE(Other()->XMLDoc()->HoldsDeferredCopy());
  Other()->ClearCache();
  EXPECT_EQ(AllPages(Other()), original);
  EXPECT_FALSE(Other()->XMLDoc()->HoldsDeferredCopy());
  EXPECT_TRUE(fourth->Loaded());
  EXPECT_EQ(AllPages(Other()), original);
}

TEST_F(PreparedFileTest, UnderlineAloneAndStrikeOutAloneSurvive) {
  struct Case {
    const char* Name;
    TFontStyles Style;
    bool InSource;  // the template's style, else only the printed object's
  };
  for (const Case& c : std::vector<Case>{{"underline in source", {fsUnderline}, true},
                                         {"strike-out in source", {fsStrikeOut}, true},
                                         {"underline in difference", {fsUnderline}, false},
                                         {"strike-out in difference", {fsStrikeOut}, false}}) {
    SCOPED_TRACE(c.Name);
    memo1->Font()->SetStyle(c.InSource ? c.Style : TFontStyles());
    StartRun();
    engine->SetFinalPass(true);
    memo1->Font()->SetStyle(c.Style);
    AddHeaderPage();
    pages->Finish();
    TMemoryStream stream(Saved(pages));
    Other()->LoadFromStream(stream, false);
    const TkboPageHandle built = Other()->GetPage(0);
    ASSERT_NE(built, nullptr);
    auto* memo = kbo::As<TkboMemoView>(built->FindObject(QStringLiteral("Memo1")));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Font()->Style(), c.Style);
    EXPECT_EQ(AllPages(Other()), AllPages(pages));
  }
}

TEST_F(PreparedFileTest, AFontStyleAloneSurvivesTheTemporaryFileOfPageItems) {
  report->EngineOptions()->SetUseFileCache(true);
  report->EngineOptions()->SetMaxMemSize(0);
  StartRun();
  engine->SetFinalPass(true);
  const TFontStyles styles[] = {{fsUnderline}, {fsStrikeOut}, {fsUnderline}, {fsStrikeOut}, {}, {}};
  for (const TFontStyles& style : styles) {
    memo1->Font()->SetStyle(style);
    AddHeaderPage();
  }
  pages->Finish();
  // Pages from the third on went to the temporary file and come back.
  for (int i : {2, 3}) {
    ASSERT_FALSE(PageItem(i)->Loaded()) << i;
    auto* memo = kbo::As<TkboMemoView>(pages->GetPage(i)->FindObject(QStringLiteral("Memo1")));
    EXPECT_EQ(memo->Font()->Style(), styles[i]) << i;
  }
}

// ---- Hostile files

TEST_F(PreparedFileTest, BrokenFilesRaiseAndLeaveThePagesShownBefore) {
  struct Case {
    const char* Name;
    QByteArray Bytes;
    QString Message;
  };
  const QString invalid = TkboInvalidXMLException().Message();
  // This build installs no compressor: a compressed file says so.
  const QString compressed = QStringLiteral("compressed reports are not supported");
  const std::vector<Case> cases{
      {"truncated", FileBytes(Sample("truncated.kbv")), invalid},
      {"gzip, no compressor installed", FileBytes(Sample("compressed.kbv")), compressed},
      {"the gzip mark alone", "\x1f\x8b", compressed},
      {"the first byte of the mark", "\x1f", invalid},
      {"not XML", "kbv", invalid},
      {"empty", "", invalid},
      {"another root", "<?xml version=\"1.0\" encoding=\"utf-8\"?><TkboReport/>", invalid},
      {"cut between elements",
       "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><previewpages><page0/></previewpages>",
       invalid},
      {"a self-closed element last", "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><outline/>",
       invalid},
  };
  WriteThreePages();
  report->ReportOptions()->Name = QStringLiteral("Shown before");
  const std::string before = AllPages(pages);
  const QByteArray saved = Saved(pages);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryStream stream(c.Bytes);
    EXPECT_EQ(MessageOf<Exception>([&] { pages->LoadFromStream(stream, false); }), c.Message);
    EXPECT_EQ(AllPages(pages), before);
    EXPECT_EQ(Saved(pages), saved);
  }
}

// The invoice with one text replaced, loaded; the replaced text must be there.
void LoadInvoiceWith(TkboPreviewPages* store, const QByteArray& from, const QByteArray& to) {
  QByteArray bytes = FileBytes(Sample("invoice.kbv"));
  ASSERT_TRUE(bytes.contains(from));
  TMemoryStream stream(bytes.replace(from, to));
  store->LoadFromStream(stream, false);
}

TEST_F(PreparedFileTest, PaperNoSheetHasGetsASizeThePageDrawsAt) {
  struct Case {
    const char* Paper;
    QPoint Size;
  };
  const Case cases[] = {
      {R"(PaperWidth="1E300" PaperHeight="297" PaperSize="256")", QPoint(1000000, 1123)},
      {R"(PaperWidth="-210" PaperHeight="0" PaperSize="256")", QPoint(794, 1123)},
      {R"(PaperWidth="0" PaperHeight="1e300" PaperSize="256")", QPoint(794, 1000000)},
      {R"(PaperWidth="100" PaperHeight="-1" PaperSize="256" Orientation="poLandscape")", QPoint(1123, 378)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Paper);
    report->Errors().Clear();
    LoadInvoiceWith(pages, R"(PaperWidth="210" PaperHeight="297" PaperSize="9")", c.Paper);
    EXPECT_EQ(pages->GetPageSize(0), c.Size);
    kbotest::Surface s(200, 200);
    pages->DrawPage(0, s.Canvas.get(), 0.25, 0.25, 0, 0);
    EXPECT_EQ(report->Errors().Text().toStdString(), "");
  }
}

TEST_F(PreparedFileTest, LengthsNoPageHoldsAreHeldWhereTheyAreReadAndTheObjectDraws) {
  for (const char* attr : {"l", "t", "w", "h", "GapX", "GapY", "CharSpacing", "LineSpacing", "ParagraphGap",
                           "Frame.Width", "Frame.ShadowWidth", "Frame.LeftLine.Width"}) {
    for (const char* value : {"1e300", "-1e300"}) {
      SCOPED_TRACE(std::string(attr) + "=" + value);
      report->Errors().Clear();
      LoadInvoiceWith(
          pages, R"(<m1 u="INVOICE 1001"/>)",
          QByteArray(R"(<m1 )") + attr + "=\"" + value + R"(" Frame.Typ="15" u="INVOICE 1001"/>)");
      kbotest::TSpyCanvas canvas;
      canvas.SetClipRect(MaxRect());
      pages->DrawPage(0, &canvas, 2, 2, 0, 0);
      EXPECT_EQ(report->Errors().Text().toStdString(), "");
      QStringList texts;
      for (const auto& out : canvas.Outputs) texts << out.Text;
      // The object after it still draws.
      EXPECT_TRUE(texts.contains(QStringLiteral("kobalo.example"))) << texts.join(u'|').toStdString();
    }
  }
}

TEST_F(PreparedFileTest, TheReportElementSetsOnlyItsFourValues) {
  report->SetIniFile(QStringLiteral("settings.ini"));
  report->SetParentReport(QString());
  report->PreviewOptions()->OutlineWidth = 99;
  report->SetDotMatrixReport(true);
  const QString tempDir = report->EngineOptions()->TempDir();
  const QString script = report->GetScriptText()->Text();
  ASSERT_TRUE(pages->LoadFromFile(Sample("hostile_report.kbv"), true));
  EXPECT_EQ(report->IniFile(), QStringLiteral("settings.ini"));
  EXPECT_EQ(report->ParentReport(), QString());
  EXPECT_EQ(report->GetScriptText()->Text(), script);
  EXPECT_EQ(report->EngineOptions()->TempDir(), tempDir);
  // Values that do not convert leave their property and are listed.
  EXPECT_EQ(ReportValues(report), "1 1 99 [Set by the file]");
  EXPECT_TRUE(HasError(QStringLiteral("DotMatrixReport"))) << report->Errors().Text().toStdString();
  EXPECT_TRUE(HasError(QStringLiteral("wide"))) << report->Errors().Text().toStdString();
  EXPECT_EQ(pages->Count(), 1);
}

TEST_F(PreparedFileTest, BadPagesAndDictionaryEntriesAreListedAndSkipped) {
  ASSERT_TRUE(pages->LoadFromFile(Sample("hostile_pages.kbv"), true));
  // Unknown classes in the source pages and entries that name no source
  // object are listed and left out.
  for (const char* error : {"TkboNoSuchView", "PageX.Memo1", "Page9.Memo1", "Page0.Nobody", "Page-1.Memo1"})
    EXPECT_TRUE(HasError(QLatin1String(error))) << error;
  // Entries that are sound still work; the skipped keys name no object and
  // are not written again.
  EXPECT_EQ(pages->Dictionary()->GetSourceName(QStringLiteral("m1")), QStringLiteral("Page0.Memo1"));
  EXPECT_EQ(pages->Dictionary()->GetObject(QStringLiteral("m2")), nullptr);
  EXPECT_TRUE(Saved(pages).contains("<dictionary><m1 name=\"Page0.Memo1\"/></dictionary>"));
  ASSERT_EQ(pages->Count(), 4);
  report->Errors().Clear();
  EXPECT_NE(pages->GetPage(0), nullptr);
  for (int i : {1, 2}) {
    EXPECT_EQ(pages->GetPage(i), nullptr) << i;
    EXPECT_TRUE(HasError(QStringLiteral("lacks the template page"))) << i;
  }
  // An object whose key was skipped is left out of its page with an error
  // that names the missing object.
  const TkboPageHandle last = pages->GetPage(3);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->AllObjects().size(), 1);
  EXPECT_TRUE(HasError(
      QStringLiteral("The object \"Nobody\" is missing from the file; the page is shown without it")))
      << report->Errors().Text().toStdString();
  EXPECT_TRUE(HasError(QStringLiteral("The object \"Memo1\" is missing")));
  EXPECT_FALSE(HasError(QStringLiteral("Cannot find class"))) << report->Errors().Text().toStdString();
}

// ---- Compressed files

TEST_F(PreparedFileTest, WithAGZipCompressorInstalledCompressedFilesLoadAndSave) {
  ASSERT_TRUE(Other()->LoadFromFile(Sample("invoice.kbv"), true));
  const kbo::Owned<TkboGZipCompressor> installed(kbo::Create<TkboGZipCompressor>(nullptr));
  ASSERT_TRUE(pages->LoadFromFile(Sample("compressed.kbv"), true));
  EXPECT_EQ(AllPages(pages), AllPages(Other()));
  // Plain files still load, and a compressed report saves compressed.
  ASSERT_TRUE(pages->LoadFromFile(Sample("invoice.kbv"), true));
  report->ReportOptions()->Compressed = true;
  const QByteArray packed = Saved(pages);
  EXPECT_TRUE(packed.startsWith("\x1f\x8b"));
  TMemoryStream packedStream(packed), unpacked;
  QString name;
  kboGZipDecompress(packedStream, unpacked, name);
  report->ReportOptions()->Compressed = false;
  EXPECT_EQ(unpacked.Data(), Saved(pages));
}

TEST_F(PreparedFileTest, AFileTheCompressorCannotUnpackIsReportedByTheSilentMode) {
  const kbo::Owned<TkboGZipCompressor> installed(kbo::Create<TkboGZipCompressor>(nullptr));
  WriteThreePages();
  const std::string before = AllPages(pages);
  const QByteArray broken = FileBytes(Sample("compressed.kbv")).left(40);
  const QString decompress = kboResources().Get(QStringLiteral("clDecompressError"));
  report->EngineOptions()->SetNewSilentMode(simSilent);
  TMemoryStream quiet(broken);
  pages->LoadFromStream(quiet, false);
  EXPECT_TRUE(HasError(decompress));
  report->EngineOptions()->SetNewSilentMode(simReThrow);
  TMemoryStream loud(broken);
  EXPECT_TRUE(MessageOf<Exception>([&] { pages->LoadFromStream(loud, false); }).contains(decompress));
  EXPECT_EQ(AllPages(pages), before);
}

// A small file that unpacks to more than a prepared report may hold is
// refused with the product's own error, as a template past its cap is.
TEST_F(PreparedFileTest, AFileThatUnpacksPastTheCapIsRefusedWithTheDecompressError) {
  const kbo::Owned<TkboGZipCompressor> installed(kbo::Create<TkboGZipCompressor>(nullptr));
  // Unpacked into the file cache, so that the test holds little memory.
  QTemporaryDir dir;
  report->EngineOptions()->SetTempDir(dir.path());
  report->EngineOptions()->SetUseFileCache(true);
  // Members of 64 MiB of zeros each (64 KiB packed) one after another, past
  // the cap.
  constexpr int64_t kMember = int64_t(64) << 20;
  TMemoryStream zeros(QByteArray(qsizetype(kMember), '\0')), member;
  kboGZipCompress(zeros, member, zcMax, QStringLiteral("1.kbv"));
  QByteArray packed;
  for (int64_t unpacked = 0; unpacked <= TkboGZipCompressor::MaxPreparedReport; unpacked += kMember)
    packed += member.Data();
  WriteThreePages();
  const std::string before = AllPages(pages);
  report->EngineOptions()->SetNewSilentMode(simSilent);
  TMemoryStream stream(packed);
  pages->LoadFromStream(stream, false);
  EXPECT_TRUE(HasError(kboResources().Get(QStringLiteral("clDecompressError"))))
      << report->Errors().Text().toStdString();
  EXPECT_EQ(AllPages(pages), before);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// ---- Saving

TEST_F(PreparedFileTest, AFailingSaveLeavesTheOldFile) {
  WriteThreePages();
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("report.kbv"));
  pages->SaveToFile(target);
  const QByteArray old = FileBytes(target);
  ASSERT_FALSE(old.isEmpty());
  ExpectWellFormed(old);
  pages->AddPage(page);  // what a failed save must not bring in

  BreakingStream breaking({}, old.size() / 2);
  EXPECT_EQ(MessageOf<EWriteError>([&] { pages->SaveToStream(breaking); }),
            QStringLiteral("The disk is full"));
  const QString blocked = kbotest::UnsaveableFile(dir.path(), old);
  ASSERT_FALSE(blocked.isEmpty());
  EXPECT_THROW(pages->SaveToFile(blocked), Exception);
  EXPECT_TRUE(FileBytes(blocked) == old);
  // A parent path that is a file.
  EXPECT_THROW(pages->SaveToFile(target + QStringLiteral("/inner.kbv")), Exception);
  EXPECT_TRUE(FileBytes(target) == old);
  // Midway: the stream that still holds the third page breaks while the
  // page is written.
  BreakingStream backing(old, old.size() * 2);
  pages->LoadFromStream(backing, true);
  backing.ReadsFail = true;
  EXPECT_EQ(MessageOf<EReadError>([&] { pages->SaveToFile(target); }), QStringLiteral("The medium is gone"));
  EXPECT_TRUE(FileBytes(target) == old);
  EXPECT_EQ(kbotest::SaveLeftovers(dir.path()), QStringList());
}

TEST_F(PreparedFileTest, SavingOverTheFileItWasLoadedFromKeepsThePages) {
  WriteThreePages();
  const std::string written = AllPages(pages);
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("report.kbv"));
  pages->SaveToFile(target);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(pages->LoadFromFile(target, true));
    EXPECT_EQ(AllPages(pages), written) << round;
    pages->SaveToFile(target);
  }
  EXPECT_TRUE(FileBytes(target) == Saved(pages));
}

}  // namespace
