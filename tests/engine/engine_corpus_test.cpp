// The corpus of tests/data/engine: the generator still writes the committed
// templates, and each template, prepared again, gives its committed prepared
// report: the same pages, and on each the same objects in the same order at
// the same places (to 0.01 px) with the same texts.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/report/kboReport.h"
#include "tests/data/engine/engine_samples.h"
#include "tests/engine/prepared_compare.h"

namespace {

QByteArray FileBytes(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(EngineCorpus, TheGeneratorWritesTheCommittedTemplates) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList names = EngineSampleNames();
  EXPECT_GE(names.size(), 20);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString written = dir.filePath(name + QStringLiteral(".kbt"));
    WriteEngineTemplate(name, written);
    EXPECT_TRUE(FileBytes(written) == FileBytes(CorpusFile(name + QStringLiteral(".kbt"))))
        << "run kbo_make_engine_samples to refresh";
  }
}

TEST(EngineCorpus, EachTemplatePreparesAsItsExpectedReport) {
  for (const QString& name : EngineSampleNames()) {
    SCOPED_TRACE(name.toStdString());
    kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
    PrepareEngineSample(report.get(), CorpusFile(name + QStringLiteral(".kbt")));
    kbo::Owned<TkboReport> expected = kbo::MakeOwned<TkboReport>(nullptr);
    ASSERT_TRUE(expected->PreviewPages()->LoadFromFile(CorpusFile(name + QStringLiteral(".kbv")), true));
    EXPECT_EQ(FirstDifference(Prepared(report->PreviewPages()), Prepared(expected->PreviewPages())), "");
  }
}
