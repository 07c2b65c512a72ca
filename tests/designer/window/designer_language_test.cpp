// The designer's interface language: the View menu's language submenu from
// the language files of tests/data/design/lang, the switch to one of them,
// the choice kept in a fresh registry store, and translated texts with
// placeholders that do not suit their arguments.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamWriter>

#include "designer/window/kboDesignerCommands.h"
#include "designer/window/kboDesignerControlState.h"
#include "designer/window/kboDesignerForm.h"
#include "designer/window/kboFileCommands.h"
#include "designer/window/kboSettingsCommands.h"
#include "model/report/kboKB2Events.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/util/kboRes.h"
#include "model/util/kboSafeFormat.h"
#include "platform/io/kboRegistryStore.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/ui/kboDialogs.h"
#include "tests/designer/window/null_syntax_memo.h"
#include "ui_kboDesignerForm.h"

namespace {

const QString LanguageFolder = QStringLiteral(KBO_TEST_DATA "/design/lang");
const QString DesignerTexts = QStringLiteral(":/kbo/strings/kboStringsDesigner.xml");
// Leads every text of the marked language.
const QString Mark = QStringLiteral("~");

// The texts of a control that a language may give: its text, its title (a
// menu), its window title (a tool bar) and its tool tip.
struct TShownText {
  QPointer<QObject> Control;
  const char* Property;
  QString Text;
};

QList<TShownText> ShownTexts(QObject& window) {
  QList<TShownText> texts;
  for (QObject* control : window.findChildren<QObject*>()) {
    if (qobject_cast<QMenu*>(control))
      texts.append({control, "title", control->property("title").toString()});
    else if (qobject_cast<QToolBar*>(control))
      texts.append({control, "windowTitle", control->property("windowTitle").toString()});
    else if (qobject_cast<QAction*>(control) || control->metaObject()->indexOfProperty("text") >= 0)
      texts.append({control, "text", control->property("text").toString()});
    if (qobject_cast<QAction*>(control) || control->isWidgetType())
      texts.append({control, "toolTip", control->property("toolTip").toString()});
  }
  return texts;
}

class DesignerLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Config.isValid());
    // A configuration folder of this test's own: a fresh system's.
    SavedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config.path()));
    Report = kbo::Create<TkboReport>(nullptr);
    Report->SetIniFile(Config.filePath("kb5.ini"));
  }
  void TearDown() override {
    delete Form.data();
    TObject::Free(Report);
    qputenv("XDG_CONFIG_HOME", SavedConfig);
    // The built-in English texts over whatever a language file replaced.
    kboResources().SetLanguageFolder(QString());
    QFile table(":/kbo/strings/kboStringsDesigner.xml");
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    kboResources().AddXML(table.readAll());
  }

  TkboDesignerForm& Open(const QString& languageFolder) {
    kboResources().SetLanguageFolder(languageFolder);
    delete Form.data();
    Form = static_cast<TkboDesignerForm*>(kboDesignerClass(nullptr, Report, false));
    Report->SetDesigner(Form);
    Form->show();
    return *Form;
  }

  QStringList Items() const {
    QStringList names;
    for (QAction* item : Form->Commands().Settings().LangMenu()->actions())
      names << item->text() + (item->isChecked() ? "*" : "");
    return names;
  }

  QAction* Item(const QString& name) const {
    for (QAction* item : Form->Commands().Settings().LangMenu()->actions())
      if (item->data().toString() == name) return item;
    return nullptr;
  }

  // A language folder whose one language gives every text of the
  // designer's table with the mark before it.
  QString MarkedLanguage() {
    QFile table(DesignerTexts);
    EXPECT_TRUE(table.open(QIODevice::ReadOnly));
    QFile file(Marked.filePath("marked.kbz"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QXmlStreamWriter out(&file);
    out.writeStartDocument();
    out.writeStartElement("Resources");
    out.writeAttribute("CodePage", "1252");
    // The table is XML 1.1, which the stream reader refuses: its names are
    // read plainly, their texts from the resource manager.
    static const QRegularExpression entry(QStringLiteral("<StrRes Name=\"([^\"]+)\""));
    for (const QRegularExpressionMatch& m : entry.globalMatch(QString::fromUtf8(table.readAll()))) {
      const QString text = kboResources().Get(m.captured(1));
      BuiltInTexts.insert(text);
      out.writeEmptyElement("StrRes");
      out.writeAttribute("Name", m.captured(1));
      out.writeAttribute("Text", Mark + text);
    }
    out.writeEndDocument();
    return Marked.path();
  }

  static QString Stored() {
    return TkboRegistryStore().ReadString(TkboSettingsCommands::LanguageRegKey(), "Language", "<none>");
  }

  QTemporaryDir Config, Empty, Marked;
  QSet<QString> BuiltInTexts;
  QByteArray SavedConfig;
  TestDialogService Dialogs;
  TkboReport* Report = nullptr;
  QPointer<TkboDesignerForm> Form;
};

TEST_F(DesignerLanguageTest, WithoutLanguageFilesTheViewMenuGetsNoSubmenu) {
  TkboDesignerForm& form = Open(Empty.path());
  EXPECT_EQ(form.Commands().Settings().LangMenu(), nullptr);
  const QList<QAction*> items = form.Form().ViewMenu->actions();
  ASSERT_FALSE(items.isEmpty());
  EXPECT_FALSE(items.last()->isSeparator());
}

TEST_F(DesignerLanguageTest, TheStoredLanguageInOtherCaseIsCheckedAndSpoken) {
  ASSERT_TRUE(TkboRegistryStore().WriteString(TkboSettingsCommands::LanguageRegKey(), "Language", "PIRATE"));
  TkboDesignerForm& form = Open(LanguageFolder);
  ASSERT_TRUE(form.Commands().Settings().LangMenu());
  EXPECT_EQ(Items(), QStringList({"Pirate*", "Robot"}));
  EXPECT_EQ(form.Commands().Settings().LangMenu()->title(), "Tongue");
  EXPECT_EQ(form.Form().FileMenu->title(), "&Booty");
  const QList<QAction*> view = form.Form().ViewMenu->actions();
  EXPECT_TRUE(view[view.size() - 2]->isSeparator());
}

TEST_F(DesignerLanguageTest, ChoosingALanguageRenamesTheWindowAndIsRemembered) {
  TkboDesignerForm& form = Open(LanguageFolder);
  EXPECT_EQ(Items(), QStringList({"Pirate", "Robot"}));
  EXPECT_EQ(form.Form().FileMenu->title(), "&File");
  // The file is named in capitals, the menu item not.
  Item("Robot")->trigger();
  EXPECT_EQ(form.Form().FileMenu->title(), "&FILE-UNIT");
  EXPECT_EQ(form.Form().OpenScriptB->toolTip(), "LOAD SCRIPT");
  // What the file lacks keeps its built-in text.
  EXPECT_EQ(form.Form().EditMenu->title(), "&Edit");
  EXPECT_EQ(form.Commands().Settings().LangMenu()->title(), "Language");
  EXPECT_EQ(Items(), QStringList({"Pirate", "Robot*"}));
  // The fresh configuration folder now holds the choice.
  EXPECT_EQ(Stored(), "Robot");
  Item("Pirate")->trigger();
  EXPECT_EQ(Items(), QStringList({"Pirate*", "Robot"}));
  EXPECT_EQ(Stored(), "Pirate");
  EXPECT_TRUE(Dialogs.Messages.empty());
}

// Controls take their texts again at the next Localize: a menu item without
// its stored "!", the open dialog with the older format's
// files while a reader of them is installed.
TEST_F(DesignerLanguageTest, LocalizeReachesLaterControlsAndTheOlderFormat) {
  TkboDesignerForm& form = Open(Empty.path());
  auto* addChild = form.findChild<QAction*>("AddChildMI");
  ASSERT_NE(addChild, nullptr);
  addChild->setText("x");
  EXPECT_EQ(form.Commands().File().OpenDialog().Filter(), "Report (*.kbt)|*.kbt");
  TkboKB2Events& older = *kboKB2Events();
  older.LoadFromStream = [](TkboReport*, TStream&) { return false; };
  older.Filter = "*.kb2";
  const auto restore = kbo::ScopeGuard([&older] {
    older.LoadFromStream = nullptr;
    older.Filter.clear();
  });
  form.Commands().Settings().Localize();
  EXPECT_EQ(addChild->text(), "Add child band");
  EXPECT_EQ(form.Commands().File().OpenDialog().Filter(), "Report (*.kbt, *.kb2)|*.kbt;*.kb2");
}

// Every control's text that came from the designer's table follows a change
// of language: a control made without the keys of its texts would keep the
// old ones. The control-state table names the window's controls: a name that
// none bears would be a state lost.
TEST_F(DesignerLanguageTest, EveryTextFollowsTheLanguageAndEveryStateNameIsAControl) {
  // The debugger's buttons come with the code editor.
  kboToolFactories().SyntaxMemo = [](QWidget* parent) -> TkboCustomSyntaxMemo* {
    return new NullSyntaxMemo(parent);
  };
  const kbo::ScopeGuard noEditor([] { kboToolFactories().SyntaxMemo = nullptr; });
  TkboDesignerForm& form = Open(MarkedLanguage());
  const QList<TShownText> before = ShownTexts(form);
  ASSERT_TRUE(form.Commands().Settings().LangMenu());
  form.Commands().Settings().LangMenu()->actions().value(0)->trigger();
  QStringList kept;
  for (const TShownText& shown : before)
    if (shown.Control && BuiltInTexts.contains(shown.Text) &&
        shown.Control->property(shown.Property).toString() != Mark + shown.Text)
      kept << shown.Text + " (" + shown.Property + ")";
  EXPECT_EQ(kept, QStringList());
  TkboControlStateInput input;
  input.Report = form.Report();
  input.Page = form.Page();
  input.Selected = {form.Page()};
  const TkboControlState state = kboControlState(input);
  ASSERT_FALSE(state.Enabled.isEmpty());
  QList<int> missing;
  for (const int id : state.Enabled.keys())
    if (!form.Commands().Control(id)) missing << id;
  EXPECT_EQ(missing, QList<int>());
}

// A translated text whose placeholders do not suit the arguments shows as
// it stands; one that suits them is formatted.
TEST_F(DesignerLanguageTest, TranslatedPlaceholdersNeverReadAMissingArgument) {
  const Variant what(QStringLiteral("abc"));
  EXPECT_EQ(kboSafeFormatRes("dsTextNotFound", {what}), "Text 'abc' not found");
  Open(LanguageFolder);
  Item("Pirate")->trigger();
  EXPECT_EQ(kboSafeFormatRes("dsTextNotFound", {what}), "%d %s %s");
  const struct {
    const char* Text;
    const char* Expected;
  } cases[] = {
      {"Nichts gefunden", "Nichts gefunden"},  // no placeholder: the argument is left out
      {"'%s' %s", "'%s' %s"},                  // one more than given
      {"%d", "%d"},                            // the wrong kind
      {"%", "%"},                              // broken
      {"%*s", "%*s"},                          // a width read from a text
      {"%999999999s", "%999999999s"},          // wider than any text may grow
      {"'%0:s' or '%0:s'?", "'abc' or 'abc'?"},
  };
  for (const auto& c : cases) EXPECT_EQ(kboSafeFormat(c.Text, {what}), c.Expected) << c.Text;
}

}  // namespace
