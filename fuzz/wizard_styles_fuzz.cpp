// A "wizstyle.xml" beside the program, read by the report wizard: the
// sheet or the built-in one when it cannot be used, each set given to the
// layout sample, and a report built in the first set's styles, which
// measures text in the sheet's fonts.
#include <QTemporaryFile>

#include "editors/kboEditorsInit.h"
#include "editors/wizard/kboStdWizardReport.h"
#include "editors/wizard/kboWizardStyles.h"
#include "fuzz/kboFuzz.h"
#include "model/data/kboDataSet.h"
#include "model/report/kboReport.h"
#include "model/report/kboStyleSheet.h"

KBO_FUZZ_TARGET(wizard_styles, data, size) {
  kbofuzz::Start();
  static const bool editors = (kbo::InitEditors(), true);
  (void)editors;
  kbofuzz::Input input(data, size);
  QTemporaryFile file;
  if (!file.open()) return 0;
  file.write(input.Rest());
  file.close();
  TkboStyleSheet sheet;
  kboLoadWizardStyles(sheet, file.fileName());
  if (sheet.Count() == 0) std::abort();  // the built-in sets stand in
  const kbo::Owned<TkboReport> sample = kbo::MakeOwned<TkboReport>(nullptr);
  kboLoadLayoutSample(*sample, true);
  for (int i = 0; i < sheet.Count(); ++i) sample->SetStyles(sheet.GetItems(i));

  const kbo::Owned<TkboUserDataSet> dataSet = kbo::MakeOwned<TkboUserDataSet>(nullptr);
  dataSet->SetUserName(QStringLiteral("Customers"));
  dataSet->Fields()->Add(QStringLiteral("Name"));
  dataSet->Fields()->Add(QStringLiteral("City"));
  TkboWizardChoices choices;
  choices.DataSet = dataSet.get();
  choices.Fields = {QStringLiteral("Name")};
  choices.Groups = {QStringLiteral("City")};
  choices.Style = sheet.GetItems(0);
  const kbo::Owned<TkboReport> report = kbo::MakeOwned<TkboReport>(nullptr);
  kboMakeEmptyReport(*report, false);
  kboBuildWizardReport(*report, choices);
  return 0;
}
