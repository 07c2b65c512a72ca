/*
 * Checks the links between a report and its engine, prepared pages, designer and preview, the
 * class references and streams of compressors and crypters, and the list of living datasets. The
 * WithReport tests share one report created while test doubles serve as factories, which is what
 * lets them cast its engine and pages to the doubles. The compressor tests work on a process-wide
 * class reference, so they free what they make in reverse order. The GlobalDataSets tests compare
 * against the count they found, as the list belongs to the whole process.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/data/kboDataSet.h"
#include "model/data/kboGlobalDataSetList.h"
#include "model/io/kboGZipCompressor.h"
#include "model/report/kboBand.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"
#include "tests/model/test_doubles.h"
#include "tests/model/test_objects.h"

namespace {
// Two compressor classes and a crypter whose work is no concern here.
class TAbsCompressorA : public TkboCustomCompressor {
  KBO_CLASS(TAbsCompressorA, TkboCustomCompressor)
 public:
  using TkboCustomCompressor::TkboCustomCompressor;
  bool Decompress(TStream&) override { return false; }
  void Compress(TStream&) override {}
};
// A second class, so that the stack test can tell which of two living compressors has its class
// installed.
class TAbsCompressorB : public TAbsCompressorA {
  KBO_CLASS(TAbsCompressorB, TAbsCompressorA)
 public:
  using TAbsCompressorA::TAbsCompressorA;
};
class TAbsCrypter : public TkboCustomCrypter {
  KBO_CLASS(TAbsCrypter, TkboCustomCrypter)
 public:
  using TkboCustomCrypter::TkboCustomCrypter;
  bool Decrypt(TStream&, const QString&) override { return false; }
  void Encrypt(TStream&, const QString&) override {}
};
}  // namespace

// The bodies are empty because there is nothing to add to the class builder for these classes.
KBO_CLASS_INFO(TAbsCompressorA, c) {}
KBO_CLASS_INFO(TAbsCompressorB, c) {}
KBO_CLASS_INFO(TAbsCrypter, c) {}

namespace {

// A report made with the engine and prepared-pages doubles installed.
class WithReport : public ::testing::Test {
 protected:
  // The factories live only to the end of SetUp. The report keeps the engine and pages it got on
  // creation, while a report made later in a test body gets neither.
  void SetUp() override {
    TTestFactories factories;
    report = kbo::Create<TkboReport>(nullptr);
  }
  void TearDown() override { TObject::Free(report); }
  // The cast is unchecked. It holds only because SetUp created this report with the doubles
  // installed, so it must not be used for a report made elsewhere.
  TTestEngine& Engine() { return *static_cast<TTestEngine*>(report->Engine()); }
  TTestPreviewPages& Pages() { return *static_cast<TTestPreviewPages*>(report->PreviewPages()); }
  TkboReport* report = nullptr;
};

TEST_F(WithReport, EngineAndPreparedPagesComeFromTheFactoriesLinkedBothWays) {
  ASSERT_NE(report->Engine(), nullptr);
  ASSERT_NE(report->PreviewPages(), nullptr);
  EXPECT_EQ(Engine().Report(), report);
  EXPECT_EQ(Pages().Report(), report);
  EXPECT_EQ(Engine().PreviewPages(), &Pages());
  EXPECT_EQ(Pages().Engine(), &Engine());
  ASSERT_NE(Pages().Outline(), nullptr);
  EXPECT_EQ(Pages().Outline()->PreviewPages(), &Pages());
  EXPECT_EQ(Pages().Outline()->GetEngine(), &Engine());

  // Without factories a report has neither.
  auto* plain = kbo::Create<TkboReport>(nullptr);
  EXPECT_EQ(plain->Engine(), nullptr);
  EXPECT_EQ(plain->PreviewPages(), nullptr);
  TObject::Free(plain);
}

// The option is changed after the engine exists, so GetDoublePass has to follow the option's
// current value and not one taken at creation.
TEST_F(WithReport, StopReportTerminatesAndDoublePassFollowsTheOptions) {
  EXPECT_FALSE(report->Terminated());
  Engine().StopReport();
  EXPECT_TRUE(report->Terminated());
  EXPECT_FALSE(Engine().GetDoublePass());
  report->EngineOptions()->SetDoublePass(true);
  EXPECT_TRUE(Engine().GetDoublePass());
  // Published for scripts as a read-only property.
  const kbo::PropInfo* prop = Engine().ClassType().FindProperty("DoublePass");
  ASSERT_NE(prop, nullptr);
  EXPECT_FALSE(prop->IsWritable());
  // GetOrd gives a boolean as a number, so 1 stands for the true that was set through the options
  // above.
  EXPECT_EQ(prop->GetOrd(&Engine()), 1);
}

TEST_F(WithReport, ShowBandByNameShowsTheBandAndRejectsOtherNames) {
  auto* page = kbo::Create<TkboPage>(report);
  page->SetName("Page1");
  auto* band = kbo::Create<TTestBand>(page);
  band->SetName("MasterData1");

  // The band is named MasterData1, so this also shows that the search ignores case.
  Engine().ShowBandByName("masterdata1");
  ASSERT_EQ(Engine().ShownBands.size(), 1u);
  EXPECT_EQ(Engine().ShownBands[0], band);

  // A name must belong to a band: NoSuchBand is found nowhere, and Page1 exists but is a page.
  // Both have to end in an exception that quotes the name.
  for (const char* name : {"NoSuchBand", "Page1", ""}) {
    try {
      Engine().ShowBandByName(name);
      // Reached only when nothing was thrown. ADD_FAILURE records that and lets the loop go on to
      // the remaining names.
      ADD_FAILURE() << "no error for " << name;
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(name))) << e.what();
    }
  }
  // Still the one band from the first call: a rejected name must show nothing before it throws.
  EXPECT_EQ(Engine().ShownBands.size(), 1u);
}

// The flag travels one way. Setting it on the designer sets it on the report, but clearing it on
// the designer leaves the report modified, as the last two checks before the delete show.
TEST_F(WithReport, DesignerMarksTheReportModifiedButNeverClearsIt) {
  auto* designer = new TTestDesigner(nullptr, report, true);
  report->SetDesigner(designer);
  EXPECT_TRUE(designer->IsPreviewDesigner());
  EXPECT_TRUE(designer->isWindow());
  designer->SetModified(false);
  EXPECT_FALSE(report->Modified());
  designer->SetModified(true);
  EXPECT_TRUE(report->Modified());
  designer->SetModified(false);
  EXPECT_FALSE(designer->Modified());
  EXPECT_TRUE(report->Modified());
  // The window may free itself on close: the report's reference goes with it.
  delete designer;
  EXPECT_EQ(report->Designer(), nullptr);
}

TEST_F(WithReport, PreviewReferenceIsClearedWithTheControl) {
  // The preview is made without a parent, so the test deletes it itself while the report lives on
  // and has to drop its reference.
  auto* preview = new TTestPreview;
  report->SetPreview(preview);
  preview->Init(report, report->PreviewPages());
  EXPECT_EQ(preview->PreviewPages(), report->PreviewPages());
  EXPECT_EQ(report->Preview(), preview);
  delete preview;
  EXPECT_EQ(report->Preview(), nullptr);
}

// Each compressor remembers the class it found installed and puts it back when freed. The
// reference goes from null to A, to B, back to A and back to null, which works out only when
// objects are freed in the reverse order of their making.
TEST(Compressor, ClassIsInstalledWhileAnObjectLivesAndRestoredInStackOrder) {
  ASSERT_EQ(kboCompressorClass, nullptr);
  auto* a = kbo::Create<TAbsCompressorA>(nullptr);
  EXPECT_EQ(kboCompressorClass, &TAbsCompressorA::StaticClassInfo());
  auto* b = kbo::Create<TAbsCompressorB>(nullptr);
  EXPECT_EQ(kboCompressorClass, &TAbsCompressorB::StaticClassInfo());
  EXPECT_EQ(b->OldCompressor(), &TAbsCompressorA::StaticClassInfo());
  TObject::Free(b);
  EXPECT_EQ(kboCompressorClass, &TAbsCompressorA::StaticClassInfo());
  TObject::Free(a);
  EXPECT_EQ(kboCompressorClass, nullptr);

  // Made through the class reference, as a report does.
  a = kbo::Create<TAbsCompressorA>(nullptr);
  // The reference names A because a is alive. The new object is freed before a, keeping the stack
  // order, so the reference ends at null.
  auto* made = static_cast<TkboCustomCompressor*>(kboCompressorClass->Create(nullptr));
  EXPECT_EQ(made->ClassName(), "TAbsCompressorA");
  TObject::Free(made);
  TObject::Free(a);
  EXPECT_EQ(kboCompressorClass, nullptr);
}

// Unlike a compressor, a crypter leaves its class installed when it is freed. The test therefore
// saves the reference and restores it by hand, or later tests in the process would find
// TAbsCrypter there.
TEST(Compressor, CrypterClassStaysInstalled) {
  const kbo::ClassInfo* before = kboCrypterClass;
  auto* crypter = kbo::Create<TAbsCrypter>(nullptr);
  crypter->CreateStream();
  EXPECT_NE(crypter->Stream(), nullptr);
  TObject::Free(crypter);
  EXPECT_EQ(kboCrypterClass, &TAbsCrypter::StaticClassInfo());
  kboCrypterClass = before;
}

TEST(Compressor, WorkingStreamIsATemporaryFileOnlyForCachedPreparedReports) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto* report = kbo::Create<TkboReport>(nullptr);
  report->EngineOptions()->SetTempDir(dir.path());
  struct Case {
    bool UseFileCache, IsTemplate, InFile;
  };
  // A file is used only when the cache is on and the stream is not for a template. The first case
  // meets both conditions, the second fails on the template and the third on the cache.
  for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    report->EngineOptions()->SetUseFileCache(c.UseFileCache);
    auto* compressor = kbo::Create<TAbsCompressorA>(nullptr);
    compressor->SetReport(report);
    compressor->SetIsTemplate(c.IsTemplate);
    compressor->CreateStream();
    // The name is copied before the compressor is freed, because it is needed afterwards to see
    // that the file has gone.
    const QString file = compressor->TempFile();
    EXPECT_EQ(dynamic_cast<TFileStream*>(compressor->Stream()) != nullptr, c.InFile);
    EXPECT_EQ(!file.isEmpty(), c.InFile);
    if (c.InFile) {
      EXPECT_TRUE(file.startsWith(dir.path()));
      EXPECT_TRUE(QFile::exists(file));
    }
    TObject::Free(compressor);
    if (c.InFile) {
      EXPECT_FALSE(QFile::exists(file));
    }
  }
  // This looks at the whole directory and so also catches a file left under a name that TempFile
  // did not report.
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  TObject::Free(report);
}

TEST(GZipCompressor, RoundTripAndPlainInputLeftAlone) {
  // The piece is 30 bytes long, so the round trip carries 1500 bytes.
  const QByteArray data = QByteArray("<?xml version=\"1.0\"?><report/>").repeated(50);
  auto* writer = kbo::Create<TkboGZipCompressor>(nullptr);
  writer->SetIsTemplate(true);
  writer->CreateStream();
  writer->Stream()->WriteBuffer(data);
  TMemoryStream packed;
  writer->Compress(packed);
  TObject::Free(writer);
  // Asserted first, since the next check reads byte 0.
  ASSERT_GT(packed.Size(), 2);
  // 0x1F is the first byte of the gzip signature.
  EXPECT_EQ(uint8_t(packed.Data()[0]), 0x1F);
  // A gzip header holds the file name unpacked, so it can be found by searching the raw bytes.
  EXPECT_NE(packed.Data().indexOf("1.kbt"), -1);

  auto* reader = kbo::Create<TkboGZipCompressor>(nullptr);
  reader->CreateStream();
  // Compress has written to this stream, so it must be wound back before it is read.
  packed.SetPosition(0);
  EXPECT_TRUE(reader->Decompress(packed));
  // ReadAll starts at the current position, so Decompress has to leave its output wound back or
  // the comparison would miss data.
  EXPECT_EQ(reader->Stream()->Position(), 0);
  EXPECT_EQ(reader->Stream()->ReadAll(), data);

  TMemoryStream plain(data);
  // A start other than 0 shows that refused input gets its old position back and is not merely
  // rewound.
  plain.SetPosition(5);
  // A new working stream is needed, since the old one still holds the 1500 bytes and the size is
  // expected to be 0 below.
  reader->CreateStream();
  EXPECT_FALSE(reader->Decompress(plain));
  EXPECT_EQ(plain.Position(), 5);
  EXPECT_EQ(reader->Stream()->Size(), 0);
  // One byte matches the start of the signature but is too short for all of it, so it counts as
  // plain input.
  TMemoryStream tiny(QByteArray("\x1F"));
  EXPECT_FALSE(reader->Decompress(tiny));
  EXPECT_EQ(tiny.Position(), 0);
  TObject::Free(reader);

  auto* unready = kbo::Create<TkboGZipCompressor>(nullptr);
  // CreateStream was not called, so there is nowhere to unpack to. That is an error even for plain
  // input, for which a prepared reader returns false.
  EXPECT_THROW(unready->Decompress(plain), EStreamError);
  TObject::Free(unready);
}

class GlobalDataSets : public ::testing::Test {
 protected:
  void SetUp() override {
    list = kboGlobalDataSetList();
    ASSERT_NE(list, nullptr);
    report = kbo::Create<TkboReport>(nullptr);
    page = kbo::Create<TkboPage>(report);
  }
  void TearDown() override { TObject::Free(report); }
  // The search runs under the list's lock. The tests also ask about datasets already freed, so the
  // pointer may serve here only as an address and must not be followed.
  bool Listed(const TkboDataSet* ds) {
    TkboGlobalDataSetList::Locker lock(list->Mutex());
    return list->IndexOf(ds) >= 0;
  }
  TkboGlobalDataSetList* list = nullptr;
  TkboReport* report = nullptr;
  TkboPage* page = nullptr;
};

TEST_F(GlobalDataSets, DataSetsEnterWhenMadeAndLeaveWhenFreed) {
  const int before = list->Count();
  auto* a = kbo::Create<TTestDataSet>(page);
  auto* b = kbo::Create<TTestDataSet>(page);
  EXPECT_TRUE(Listed(a));
  EXPECT_TRUE(Listed(b));
  EXPECT_EQ(list->Count(), before + 2);
  EXPECT_EQ(a->Width(), 28);
  EXPECT_FALSE(a->ComponentStyle().Contains(csPreviewVisible));
  TObject::Free(a);
  EXPECT_FALSE(Listed(a));
  EXPECT_TRUE(Listed(b));
  // Freeing the report frees its datasets, which leave the list.
  TObject::Free(report);
  // Cleared so that TearDown does not free the same report again.
  report = nullptr;
  EXPECT_EQ(list->Count(), before);
}

// A dataset that frees other datasets while the lock is held on the same
// thread (nested destruction, or a caller walking the list) must not block.
TEST_F(GlobalDataSets, NestedFreeingUnderTheLockGoesThrough) {
  const int before = list->Count();
  auto* outer = kbo::Create<TTestDataSet>(page);
  auto* inner = kbo::Create<TTestDataSet>(outer);
  // Without this parentage, freeing outer would leave inner alive and the count below would prove
  // nothing about nesting.
  ASSERT_EQ(inner->Parent(), outer);
  {
    TkboGlobalDataSetList::Locker lock(list->Mutex());
    TObject::Free(outer);
  }
  EXPECT_EQ(list->Count(), before);
  // A dataset deleted outright still leaves the list.
  auto* direct = kbo::Create<TTestDataSet>(nullptr);
  // With no parent and no TObject::Free involved, leaving the list has to be part of destruction
  // itself.
  delete direct;
  EXPECT_EQ(list->Count(), before);
}

}  // namespace
