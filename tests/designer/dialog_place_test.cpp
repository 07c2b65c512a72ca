/*
 * Checks that a dialog saves its size and position to the report's settings when it hides, and
 * that a new dialog with the same object name takes them back when shown.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QTemporaryDir>

#include "designer/dialogs/kboDialogPlace.h"
#include "model/report/kboReport.h"
#include "platform/io/kboIniFile.h"
#include "tests/settings_file.h"

namespace {

struct PlacedDialog : QDialog {
  explicit PlacedDialog(const TkboReport& report) {
    // The object name becomes part of the settings section, here Form5.TkboMemoEditorForm, so
    // dialogs with the same name share one place.
    setObjectName(QStringLiteral("TkboMemoEditorForm"));
    kboRememberPlace(*this, report);
  }
};

TEST(DialogPlaceTest, DialogOpensWhereItWasClosed) {
  QTemporaryDir dir;
  const auto report = kbo::MakeOwned<TkboReport>(nullptr);
  report->SetIniFile(kbotest::OwnSettingsName(dir));
  {
    PlacedDialog dialog(*report);
    dialog.show();
    dialog.setGeometry(120, 90, 300, 200);
    dialog.hide();
  }
  const auto ini = report->GetIniFile();
  const QString section = QStringLiteral("Form5.TkboMemoEditorForm");
  EXPECT_EQ(ini->ReadInteger(section, QStringLiteral("Width"), 0), 300);
  EXPECT_FALSE(ini->ReadBool(section, QStringLiteral("Visible"), true));  // saved as it hid

  PlacedDialog again(*report);
  again.show();
  EXPECT_TRUE(again.isVisible());  // "Visible" was written true before the restore
  EXPECT_EQ(again.geometry().size(), QSize(300, 200));
  EXPECT_EQ(again.geometry().topLeft(), QPoint(120, 90));
}

}  // namespace
