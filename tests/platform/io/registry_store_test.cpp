// The registry store: key paths as sections of one ini file, made on the
// first write.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/io/kboIniFile.h"
#include "platform/io/kboRegistryStore.h"

namespace {

TEST(RegistryStore, AWriteCreatesTheKeyOnAFreshSystem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TkboRegistryStore store(dir.filePath("config/kobalo/registry.ini"));
  // Reading before any write gives the default and, as the next check shows, makes no file.
  EXPECT_EQ(store.ReadString("\\Software\\Tervane\\Resources", "Language", "none"), "none");
  EXPECT_FALSE(QFile::exists(store.FileName()));
  // The temporary folder starts empty, so this first write must also make config and kobalo below
  // it.
  ASSERT_TRUE(store.WriteString("\\Software\\Tervane\\Resources", "Language", "German"));
  EXPECT_EQ(store.ReadString("\\Software\\Tervane\\Resources", "Language", "none"), "German");
  // Other keys stay apart; the file reads as a plain ini.
  ASSERT_TRUE(store.WriteString("\\Software\\Tervane\\MRUFont", "Font0", "Arial"));
  EXPECT_EQ(store.ReadString("\\Software\\Tervane\\Resources", "Font0", "none"), "none");
  // The section name is the key path without its leading backslash, the other backslashes kept.
  EXPECT_EQ(TMemIniFile(store.FileName()).ReadString("Software\\Tervane\\Resources", "Language", ""),
            "German");
}

TEST(RegistryStore, AStoreThatCannotBeWrittenSaysSo) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A plain file takes the name that the store's folder would need, so the folder cannot be made.
  QFile blocker(dir.filePath("blocked"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TkboRegistryStore store(dir.filePath("blocked/registry.ini"));
  EXPECT_FALSE(store.WriteString("\\Software\\Tervane\\Resources", "Language", "German"));
  // The refused value is not kept in memory either: the read falls back to the default.
  EXPECT_EQ(store.ReadString("\\Software\\Tervane\\Resources", "Language", "none"), "none");
}

TEST(RegistryStore, TheDefaultLiesInTheUsersConfigurationFolder) {
  EXPECT_TRUE(TkboRegistryStore::DefaultFileName().endsWith("/kobalo/registry.ini"));
}

}  // namespace
