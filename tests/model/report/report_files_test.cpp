// Report templates on streams and files: round trips, the options a template
// brings, the data page, passwords, and loads and saves that fail without
// losing anything.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "model/data/kboDataSet.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "model/io/kboGZipCompressor.h"
#include "model/objects/kboMemoView.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"
#include "model/report/kboReportOptions.h"
#include "model/report/kboStyles.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXML.h"
#include "platform/io/kboStreams.h"
#include "tests/data/kbt/kbt_samples.h"
#include "tests/exception_message.h"
#include "tests/model/report/silent_reports.h"
#include "tests/model/test_password.h"

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so a comparison of two
// files proves something only if at least one is known to have content.
QByteArray FileBytes(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads from memory, so no file name is involved; what went wrong is found in the report's error
// list afterwards.
void Load(TkboReport* report, const QByteArray& bytes) {
  TMemoryStream stream(bytes);
  report->LoadFromStream(stream);
}

// Each test starts with an empty report in report; further ones come from NewReport. The double in
// user answers the password question and collects the messages shown.
class ReportFiles : public SilentReports {
 protected:
  void SetUp() override { report = NewReport(); }
  // A small template: a page with a band and a memo, a listed dataset, a
  // variable in a category, a style and a script.
  void Fill(TkboReport* r) {
    auto* page = kbo::Create<TkboReportPage>(r);
    page->SetName("Page1");
    auto* band = kbo::Create<TkboReportTitle>(page);
    band->SetName("Title1");
    band->SetHeight(40);
    auto* memo = kbo::Create<TkboMemoView>(band);
    memo->SetName("Memo1");
    memo->SetBounds(10, 5, 200, 20);
    memo->SetText("Hello, [Customers.\"Name\"]");
    auto* ds = kbo::Create<TkboUserDataSet>(r);
    ds->SetName("CustomersDS");
    ds->SetUserName("Customers");
    r->DataSets()->Add(ds);
    // The leading space makes this entry a category; the next line names it without the space to
    // put Rate into it.
    r->Variables()->Add()->SetName(" Money");
    r->Variables()->AddVariable("Money", "Rate", "1.5");
    r->Styles()->Add()->SetName("Heading");
    r->GetScriptText()->SetText("begin\n  ShowMessage('hi');\nend.");
    r->ReportOptions()->Name = "Sample";
  }

  TTypedPassword user;
  TkboReport* report = nullptr;
};

}  // namespace

TEST_F(ReportFiles, ATemplateReadBackGivesTheSameReport) {
  Fill(report);
  // Loading gives a report a data page if it has none. Adding it before the save keeps the two
  // byte strings comparable; without it the copy would have one page more than the original.
  report->CheckDataPage();
  const QByteArray first = SavedReport(report);
  TkboReport* other = NewReport();
  Load(other, first);
  EXPECT_EQ(other->Errors().Count(), 0) << other->Errors().Text().toStdString();
  // Saved again, the copy writes the same bytes: every property came back.
  EXPECT_EQ(SavedReport(other).toStdString(), first.toStdString());
  EXPECT_TRUE(first.contains("<Datasets>"));
  EXPECT_TRUE(first.contains("<Variables>"));
  EXPECT_TRUE(first.contains("<Styles>"));
  EXPECT_EQ(other->Variables()->GetVariable("Rate").AsString(), "1.5");
  ASSERT_NE(other->GetDataset("Customers"), nullptr);
  EXPECT_TRUE(other->GetScriptText()->Text().contains("ShowMessage"));
  // The data page every loaded report gets comes first.
  ASSERT_GT(other->Objects().size(), 1);
  EXPECT_TRUE(kbo::As<TkboDataPage>(other->Objects()[0]));
  EXPECT_EQ(other->Objects()[0]->Name(), "Data");
}

TEST_F(ReportFiles, TheSamplesLoadAndTheGeneratorWritesThemAsCommitted) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Compressed templates read back only while a compressor is installed.
  kbo::Owned<TkboGZipCompressor> compressor = kbo::MakeOwned<TkboGZipCompressor>(nullptr);
  WriteKbtSamples(dir.path());
  for (const QString& name : KbtSampleNames()) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray written = FileBytes(dir.filePath(name));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files in full on a mismatch,
    // compressed bytes included.
    EXPECT_TRUE(written == FileBytes(kKbtSamples + u'/' + name)) << "run kbo_make_kbt_samples to refresh";
    // Set again for each sample, so that one with a password gets its answer; a sample without one
    // never asks.
    user.Type("Kobalo 5", mrOk);
    TkboReport* r = NewReport();
    EXPECT_TRUE(r->LoadFromFile(kKbtSamples + u'/' + name));
    EXPECT_EQ(r->Errors().Count(), 0) << r->Errors().Text().toStdString();
    EXPECT_FALSE(r->ReportOptions()->Name.isEmpty());
    EXPECT_EQ(r->FileName(), kKbtSamples + u'/' + name);
  }
  // 1F 8B are the two bytes every gzip stream starts with, so this sample really is compressed and
  // the other is plain XML.
  EXPECT_TRUE(FileBytes(kKbtSamples + "/compressed.kbt").startsWith("\x1F\x8B"));
  EXPECT_TRUE(FileBytes(kKbtSamples + "/list.kbt").startsWith("<?xml"));
}

TEST_F(ReportFiles, ATemplateKeepsTheCurrentSettingsButTheFewItCarries) {
  // The template's values, all differing from the report it is loaded into.
  TkboReport* source = NewReport();
  source->EngineOptions()->SetDoublePass(true);
  source->EngineOptions()->SetMaxMemSize(99);
  source->PreviewOptions()->OutlineVisible = true;
  source->PreviewOptions()->Zoom = 3;
  source->SetIniFile("template.ini");
  source->SetShowProgress(false);
  source->SetStoreInDFM(false);
  source->SetOldStyleProgress(true);
  const QByteArray bytes = SavedReport(source);

  // The receiving report gets values that differ from the template's, 20 against 99 and 1.5
  // against 3, so each check below shows which side won.
  report->EngineOptions()->SetMaxMemSize(20);
  report->PreviewOptions()->Zoom = 1.5;
  report->SetIniFile("mine.ini");
  Load(report, bytes);
  EXPECT_EQ(report->Errors().Count(), 0) << report->Errors().Text().toStdString();
  // The double pass and the visible outline come from the template. The memory limit, the zoom and
  // the settings file stay as the receiving report had them.
  EXPECT_TRUE(report->EngineOptions()->DoublePass());
  EXPECT_TRUE(report->PreviewOptions()->OutlineVisible);
  EXPECT_EQ(report->EngineOptions()->MaxMemSize(), 20);
  EXPECT_EQ(report->PreviewOptions()->Zoom, 1.5);
  EXPECT_EQ(report->IniFile(), "mine.ini");
  // These three were never set on the receiving report: they are the values a new report has, and
  // the template has the opposite of each.
  EXPECT_TRUE(report->ShowProgress());
  EXPECT_TRUE(report->StoreInDFM());
  EXPECT_FALSE(report->OldStyleProgress());
}

TEST_F(ReportFiles, DialogComponentsMoveOntoANewDataPage) {
  auto* page = kbo::Create<TkboReportPage>(report);
  page->SetName("Page1");
  std::vector<TkboUserDataSet*> sets;
  for (const char* name : {"A", "B", "C"}) {
    sets.push_back(kbo::Create<TkboUserDataSet>(page));
    sets.back()->SetName(name);
    // Far from the place the data page gives them, so that the check of Top below cannot pass by
    // chance.
    sets.back()->SetTop(300);
  }
  report->CheckDataPage();
  auto* data = kbo::As<TkboDataPage>(report->Objects()[0]);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Name(), "Data");
  for (size_t i = 0; i < sets.size(); ++i) {
    EXPECT_EQ(sets[i]->Parent(), data);
    // The components are laid out in one row in their old order, 64 apart: 60, 124 and 188 for A,
    // B and C.
    EXPECT_EQ(sets[i]->Left(), 60 + 64 * int(i));
    EXPECT_EQ(sets[i]->Top(), 20);
  }
  // A second call finds the page and changes nothing.
  report->CheckDataPage();
  // Page1 and the one data page.
  EXPECT_EQ(report->Objects().size(), 2);

  // With an object named "Data" already, the page takes a name of its own.
  TkboReport* other = NewReport();
  kbo::Create<TkboReportPage>(other)->SetName("Data");
  other->CheckDataPage();
  ASSERT_TRUE(kbo::As<TkboDataPage>(other->Objects()[0]));
  EXPECT_NE(other->Objects()[0]->Name(), "Data");
  EXPECT_FALSE(other->Objects()[0]->Name().isEmpty());
}

TEST_F(ReportFiles, EveryPasswordRoundTripsInAFormThatIsNoPlainText) {
  // Covers letters outside Latin-1, a character that takes two UTF-16 units, text that looks like
  // an escape sequence, and the characters XML treats specially.
  QStringList passwords = {"Sesame", "Kobalo 5", "пароль", "密码🔑", "%41", "a\"b<c>&d'"};
  QByteArray everyByte;
  // Starts at 1 and ends at 127: the zero character is left out, and a few values from 128 up
  // follow in a string of their own.
  for (int b = 1; b < 128; ++b) everyByte.append(char(b));
  passwords << QString::fromLatin1(everyByte) << QString::fromLatin1(QByteArray("\x80\xFF\xA0", 3));
  for (const QString& password : passwords) {
    SCOPED_TRACE(password.toStdString());
    const QString stored = kboScramblePassword(password);
    EXPECT_EQ(kboUnscramblePassword(stored), password);
    // Only visible ASCII without the space, 0x21 to 0x7E, may appear in the stored form.
    for (QChar c : stored) EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F);
    // A very short password could turn up in its stored form by chance, so up to three units it is
    // not looked for: "%41" is skipped, while the one with the key symbol has four units, two of
    // them for the symbol, and is checked.
    if (password.size() > 3) {
      EXPECT_FALSE(stored.contains(password));
    }

    // And through a template: saved, read back with the user typing it.
    TkboReport* source = NewReport();
    source->ReportOptions()->Password = password;
    const QByteArray bytes = SavedReport(source);
    EXPECT_EQ(source->ReportOptions()->Password, password);
    // Saving marks the password as accepted, so the report that was just saved does not ask for
    // it. The password itself stays readable in memory; only the file has the other form.
    EXPECT_EQ(source->ReportOptions()->AcceptedPassword, password);
    user.Type(password, mrOk);
    TkboReport* r = NewReport();
    Load(r, bytes);
    EXPECT_EQ(r->ReportOptions()->Password, password);
    EXPECT_EQ(r->Errors().Count(), 0) << r->Errors().Text().toStdString();
  }
  EXPECT_TRUE(kboScramblePassword(QString()).isEmpty());
}

// The same protected template is read under six conditions. The right answer, a supplied password
// and an unattended engine load it, the last two without a question; an answer in other letter
// case, a cancelled one and an empty one do not.
TEST_F(ReportFiles, APasswordIsAskedUnlessKnownAndAWrongOneLeavesTheReportAsItWas) {
  TkboReport* source = NewReport();
  Fill(source);
  source->ReportOptions()->Password = "Sesame";
  const QByteArray bytes = SavedReport(source);
  struct Case {
    const char* Name;
    const char* Typed;
    int Answer;
    const char* Supplied;
    bool Unattended, Loads;
    int Asked;
  };
  const Case cases[] = {
      {"right", "Sesame", mrOk, "", false, true, 1},          {"wrong", "sesame", mrOk, "", false, false, 1},
      {"cancelled", "Sesame", mrCancel, "", false, false, 1}, {"empty", "", mrOk, "", false, false, 1},
      {"supplied", "", mrCancel, "Sesame", false, true, 0},   {"unattended", "", mrCancel, "", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TkboReport* r = NewReport();
    // A page the template does not have shows what became of the old content: a load that succeeds
    // replaces it, one that fails keeps it.
    kbo::Create<TkboReportPage>(r)->SetName("Mine");
    r->ReportOptions()->SuppliedPassword = c.Supplied;
    r->EngineOptions()->SetUnattended(c.Unattended);
    user.Type(c.Typed, c.Answer);
    // The double is shared by all cases, so its count starts again for each of them.
    user.Asked = 0;
    Load(r, bytes);
    EXPECT_EQ(user.Asked, c.Asked);
    EXPECT_EQ(r->FindObject("Memo1") != nullptr, c.Loads);
    EXPECT_EQ(r->FindObject("Mine") != nullptr, !c.Loads);
    EXPECT_EQ(r->Errors().Text(), c.Loads ? QString() : QStringLiteral("Invalid password\n"));
    // Only a typed answer is remembered as accepted. The supplied and the unattended case load
    // too, but with no question asked they leave it empty.
    EXPECT_EQ(r->ReportOptions()->AcceptedPassword, c.Loads && c.Asked ? "Sesame" : "");
  }
}

TEST_F(ReportFiles, OptionsOnlyReadsTheDescriptionAndNothingElse) {
  TkboReport* source = NewReport();
  Fill(source);
  source->ReportOptions()->Author = "Ada";
  source->ReportOptions()->Password = "Sesame";
  // Set on the report that reads, not in the template. It also keeps the password from being asked
  // for or taken over, so a description can be shown without knowing the password.
  report->ReportOptions()->OptionsOnly = true;
  Load(report, SavedReport(source));
  EXPECT_EQ(user.Asked, 0);
  EXPECT_EQ(report->ReportOptions()->Author, "Ada");
  EXPECT_TRUE(report->ReportOptions()->Password.isEmpty());
  EXPECT_EQ(report->FindObject("Memo1"), nullptr);
}

TEST_F(ReportFiles, ABrokenTemplateIsOneErrorAndTheReportStaysAsItWas) {
  Fill(report);
  const QByteArray good = SavedReport(report);
  TkboReport* other = NewReport();
  Fill(other);
  other->ReportOptions()->Name = "Other";
  QByteArray wrongRoot = SavedReport(other);
  wrongRoot.replace("<TkboReport", "<TkboMemoView").replace("</TkboReport>", "</TkboMemoView>");
  struct Case {
    const char* Name;
    QByteArray Bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"garbage", "this is no template"},
      {"cut in a tag", good.left(good.size() / 2)},
      {"cut between elements", good.left(good.lastIndexOf("</TkboReportPage>"))},
      {"cut before the end", good.left(good.size() - 3)},
      {"wrong root", wrongRoot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Load(report, c.Bytes);
    // The list is not cleared here, yet it holds one error in every round: each load starts with
    // an empty list.
    EXPECT_EQ(report->Errors().Count(), 1);
    EXPECT_TRUE(report->Errors().Text().startsWith("Invalid file format"))
        << report->Errors().Text().toStdString();
    // One report goes through all the cases, so comparing its saved form with the first one also
    // catches damage that would only build up over several loads.
    EXPECT_EQ(SavedReport(report).toStdString(), good.toStdString());
  }
  // A compressed template, which this build cannot read, says so.
  Load(report, QByteArray("\x1f\x8b\x08\x08", 4) + "packed");
  // This test installs no compressor, unlike the one that reads the samples, so the gzip mark at
  // the start is recognised but the content cannot be unpacked.
  EXPECT_EQ(report->Errors().Text(), "compressed reports are not supported\n");
  // A fault inside the document names its line.
  Load(report, "<?xml version=\"1.0\"?>\n<TkboReport>\n<TkboReportPage <\n</TkboReport>\n");
  EXPECT_EQ(report->Errors().Text(), "Invalid file format (line 3)\n");
}

TEST_F(ReportFiles, ErrorsOfTheReadAreListedInOrderAndReportedOnce) {
  Fill(report);
  QByteArray bytes = SavedReport(report);
  // Puts two elements of unknown classes before the memo, TNoSuchView first.
  bytes.replace("<TkboMemoView", "<TNoSuchView Name=\"Z\"/><TAlsoMissing/><TkboMemoView");
  TkboReport* r = NewReport();
  r->EngineOptions()->SetNewSilentMode(simMessageBoxes);
  Load(r, bytes);
  const QString missing = kboResources().Get("xrCantFindClass");
  ASSERT_EQ(r->Errors().Count(), 2) << r->Errors().Text().toStdString();
  // TAlsoMissing comes first although it is second in the file: the order of the list is not that
  // of the document.
  EXPECT_EQ(r->Errors()[0], missing + " TAlsoMissing");
  EXPECT_EQ(r->Errors()[1], missing + " TNoSuchView");
  // Two errors, but one message that ends with the whole list.
  ASSERT_EQ(user.Dialogs.Messages.size(), 1u);
  EXPECT_TRUE(user.Dialogs.Messages[0].Text.endsWith(r->Errors().Text()));
  // An unknown class costs only its own element; the rest of the template loads. A value that
  // cannot be read refuses the whole file instead, as the next test shows.
  EXPECT_NE(r->FindObject("Memo1"), nullptr);
}

// A value that cannot be read (here mostly a hexadecimal character
// reference, which the format does not know) refuses the whole file, as the
// designer and the viewer open it: one error that names the attribute, and
// the report, its file name and the file as they were, so that no save
// writes the template without what could not be read.
TEST_F(ReportFiles, AValueThatCannotBeReadRefusesTheWholeTemplate) {
  Fill(report);
  const QByteArray good = SavedReport(report);
  // Finds the end of the memo's tag, which closes itself because the memo has no child elements.
  const qsizetype memoEnd = good.indexOf("/>", good.indexOf("<TkboMemoView"));
  ASSERT_GT(memoEnd, 0);
  QByteArray highlights = good;
  // Replaces the two characters of "/>" by ">", a list of highlights and a closing tag, so that
  // the memo gets children. The first condition has the hexadecimal reference.
  highlights.replace(memoEnd, 2,
                     "><Highlights><item Condition=\"Value &#x3E; 1\"/><item/></Highlights></TkboMemoView>");
  struct Case {
    const char *Name, *From, *To, *Error;
  };
  const Case cases[] = {
      {"the script", "ShowMessage('hi')", "ShowMessage(&#x27;hi&#x27;)",
       "TkboReport.ScriptText.Text: \"x27\" is an invalid integer"},
      {"a memo's text", "Text=\"Hello", "Text=\"&#x48;ello", "Memo1.Text: \"x48\" is an invalid integer"},
      {"a number", "Name=\"Memo1\"", "Name=\"Memo1\" Font.Size=\"abc\"",
       "Memo1.Font.Size: \"abc\" is an invalid integer"},
      {"a report variable", "Value=\"1.5\"", "Value=\"&#x31;.5\"",
       "TkboReport.Variables: TkboVariable.Value: \"x31\" is an invalid integer"},
      {"a memo's highlight", "", "",
       "Memo1.Highlights: TkboHighlight.Condition: \"x3E\" is an invalid integer"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // An empty From marks the case whose fault is already in highlights; the replacement below
    // then changes nothing.
    QByteArray bytes = *c.From ? good : highlights;
    bytes.replace(c.From, c.To);
    // If the saved form ever changed so that From no longer occurs, the bytes would stay good and
    // the case would test nothing; this stops it.
    ASSERT_NE(bytes, good);
    const QString file = dir.filePath("bad.kbt");
    {
      // The inner block closes the file, and so writes out its buffer, before the report reads it.
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(bytes);
    }
    report->SetFileName("before.kbt");
    EXPECT_FALSE(report->LoadFromFile(file));
    // The message quotes what stands between "&#" and ";": the reference is read as a decimal
    // number, and "x27" is none. It starts with the path of the attribute, from the object's name
    // down.
    EXPECT_EQ(report->Errors().Text(), QString::fromUtf8(c.Error) + u'\n');
    EXPECT_EQ(report->FileName(), "before.kbt");
    EXPECT_EQ(SavedReport(report).toStdString(), good.toStdString());
    // The refused file is not written to either.
    EXPECT_EQ(FileBytes(file), bytes);
  }
}

TEST_F(ReportFiles, MissingOrUnreadableFilesLeaveTheReportAsItWas) {
  Fill(report);
  const QByteArray before = SavedReport(report);
  QTemporaryDir dir;
  const QString missing = dir.filePath("missing.kbt");
  EXPECT_FALSE(report->LoadFromFile(missing));
  // A folder exists but cannot be read as a file, so it has to fail like the missing one.
  EXPECT_FALSE(report->LoadFromFile(dir.path()));
  // With true as the second argument the same two failures raise an exception instead of answering
  // false.
  EXPECT_FALSE(MessageOf<EFOpenError>([&] { report->LoadFromFile(missing, true); }).isEmpty());
  EXPECT_FALSE(MessageOf<EFOpenError>([&] { report->LoadFromFile(dir.path(), true); }).isEmpty());
  EXPECT_EQ(SavedReport(report).toStdString(), before.toStdString());

  // A file that is no template does not load: it keeps the report and the
  // name it had.
  const QString broken = dir.filePath("broken.kbt");
  QFile file(broken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<?xml version=\"1.0\"?><TkboReport>");
  file.close();
  // Gives the report a known name, so that a failed load that took over the new one would show.
  report->SetFileName("before.kbt");
  EXPECT_FALSE(report->LoadFromFile(broken));
  EXPECT_EQ(report->FileName(), "before.kbt");
  EXPECT_EQ(SavedReport(report).toStdString(), before.toStdString());
}

TEST_F(ReportFiles, AFailedSaveLeavesTheOldFileWhole) {
  QTemporaryDir dir;
  const QString target = dir.filePath("report.kbt");
  Fill(report);
  report->SaveToFile(target);
  const QByteArray old = FileBytes(target);
  // Makes the new content differ from the old, so that a save that got through would be noticed.
  report->ReportOptions()->Name = "Changed";
  // The handler runs while the template is being written, so the save breaks off partway and its
  // exception reaches the caller.
  report->OnSaveCustomData = [](TkboXMLItem*) { throw Exception("disk full"); };
  EXPECT_EQ(MessageOf<Exception>([&] { report->SaveToFile(target); }), "disk full");
  EXPECT_EQ(FileBytes(target), old);
  // No half-written or temporary file is left beside the old one.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.kbt"});
}

// A font of its own reads back as it was saved, every part of it, also the
// parts at their defaults while its parent's differ (read, an object starts
// with its parent's font): a memo's regular style, default charset or pitch
// under a page or band of bold, Cyrillic or fixed ones.
TEST_F(ReportFiles, AFontOfItsOwnKeepsEveryPartThroughSaveAndLoad) {
  // One part of a font, with the function that sets it to something other than its default and the
  // one that tells whether it is set.
  struct Part {
    const char* Name;
    std::function<void(TFont*)> Set;
    std::function<bool(const TFont*)> IsSet;
  };
  const Part parts[] = {
      {"style", [](TFont* f) { f->SetStyle({fsBold}); },
       [](const TFont* f) { return f->Style() == TFontStyles{fsBold}; }},
      {"charset", [](TFont* f) { f->SetCharset(204); }, [](const TFont* f) { return f->Charset() == 204; }},
      {"pitch", [](TFont* f) { f->SetPitch(fpFixed); }, [](const TFont* f) { return f->Pitch() == fpFixed; }},
  };
  for (const Part& part : parts) {
    for (const bool onPage : {true, false}) {
      SCOPED_TRACE(std::string(part.Name) + (onPage ? " of the page" : " of the band"));
      TkboReport* r = NewReport();
      auto* page = kbo::Create<TkboReportPage>(r);
      page->SetName("Page1");
      auto* band = kbo::Create<TkboReportTitle>(page);
      band->SetName("Title1");
      auto* own = kbo::Create<TkboMemoView>(band);
      own->SetName("Own");
      kbo::Create<TkboMemoView>(band)->SetName("Follows");
      // The cast gives both branches of the choice one common type. Set on the page, the part
      // reaches the band and the memos through their parent's font; set on the band, only the
      // memos.
      part.Set((onPage ? static_cast<TkboComponent*>(page) : band)->Font());
      // Its own font, set back to the defaults.
      TFont regular;
      // Copied from the memo's present font, so that apart from the three parts set below it still
      // equals its parent's.
      regular.Assign(own->Font());
      regular.SetStyle({});
      regular.SetCharset(DEFAULT_CHARSET);
      regular.SetPitch(fpDefault);
      own->SetFont(&regular);
      // Holds in both rounds: the band has the part itself or follows the page. Otherwise the memo
      // would not differ from its parent and the test would prove nothing.
      ASSERT_TRUE(part.IsSet(band->Font()));
      r->CheckDataPage();
      const QByteArray saved = SavedReport(r);
      TkboReport* read = NewReport();
      Load(read, saved);
      EXPECT_EQ(read->Errors().Count(), 0) << read->Errors().Text().toStdString();
      const auto font = [&](const char* name) { return read->FindObject(name)->Font(); };
      // The two memos must come apart: Own keeps its defaults, while Follows still takes the part
      // from its parent. If a default were left out of the file, Own would come back with the
      // parent's value.
      EXPECT_FALSE(part.IsSet(font("Own"))) << saved.toStdString();
      EXPECT_FALSE(read->FindObject("Own")->ParentFont());
      EXPECT_TRUE(part.IsSet(font("Follows")));
      EXPECT_TRUE(part.IsSet(font("Title1")));
      EXPECT_EQ(SavedReport(read).toStdString(), saved.toStdString());
    }
  }
}
