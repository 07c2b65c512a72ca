/*
 * Keeps texts under keys in two parts: a sorted key list searched by bisection, and a text list
 * the keys point into by index. Lines and XML documents both end in Add, which keeps the two in
 * step. The image lists are cut from their strips when first asked for, and the language folder is
 * scanned into a list of names. One shared instance lives behind kboResources(), and only that one
 * passes its texts on to the script engine after a load.
 */
#include "model/util/kboRes.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "model/util/kboImageUtils.h"
#include "model/util/kboUtils.h"
#include "model/xml/kboXML.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboException.h"
#include "platform/kernel/kboScopeGuard.h"
#include "script/core/zq_iconst.h"

namespace {

// The resource keys of the script engine's messages, in the order they are copied.
constexpr struct {
  const char* Key;
  // A pointer to the member that takes the text, so that one loop in UpdateScriptErrorTexts can
  // fill them all.
  QString TzqScriptMessages::*Text;
} ScriptMessageKeys[] = {
    {"SLangNotFound", &TzqScriptMessages::SLangNotFound},
    {"SInvalidLanguage", &TzqScriptMessages::SInvalidLanguage},
    {"SIdRedeclared", &TzqScriptMessages::SIdRedeclared},
    {"SUnknownType", &TzqScriptMessages::SUnknownType},
    {"SIncompatibleTypes", &TzqScriptMessages::SIncompatibleTypes},
    {"SIdUndeclared", &TzqScriptMessages::SIdUndeclared},
    {"SClassRequired", &TzqScriptMessages::SClassRequired},
    {"SIndexRequired", &TzqScriptMessages::SIndexRequired},
    {"SStringError", &TzqScriptMessages::SStringError},
    {"SClassError", &TzqScriptMessages::SClassError},
    {"SArrayRequired", &TzqScriptMessages::SArrayRequired},
    {"SVarRequired", &TzqScriptMessages::SVarRequired},
    {"SNotEnoughParams", &TzqScriptMessages::SNotEnoughParams},
    {"STooManyParams", &TzqScriptMessages::STooManyParams},
    {"SLeftCantAssigned", &TzqScriptMessages::SLeftCantAssigned},
    {"SForError", &TzqScriptMessages::SForError},
    {"SEventError", &TzqScriptMessages::SEventError},
    {"SFileAccessDenied", &TzqScriptMessages::SFileAccessDenied},
    {"SFileReadQuestion", &TzqScriptMessages::SFileReadQuestion},
    {"SFileWriteQuestion", &TzqScriptMessages::SFileWriteQuestion},
    {"mbConfirm", &TzqScriptMessages::mbConfirm},
};

// The image strips are compiled into the program under this prefix.
QString StripPath(const char* name) { return QStringLiteral(":/kbo/images/%1.png").arg(QLatin1String(name)); }

// A static inside a function is built on the first call, so it doesn't depend on the order in
// which globals are initialised. Holding a pointer lets kboFreeResources empty it and a later call
// fill it again.
std::unique_ptr<TkboResources>& Instance() {
  static std::unique_ptr<TkboResources> instance;
  return instance;
}

}  // namespace

TkboResources::TkboResources(const QString& languageFolder) { SetLanguageFolder(languageFolder); }

void TkboResources::SetLanguageFolder(const QString& folder) {
  FLanguageFolder = folder.isEmpty() ? kboAppPath() : folder;
  // LanguageFile joins folder and file name directly, so the folder has to end in a slash.
  if (!FLanguageFolder.endsWith(u'/')) FLanguageFolder += u'/';
  FillLanguages(FLanguageFolder);
}

// The list shows the names capitalised; the files may be named in any case.
QString TkboResources::LanguageFile(const QString& language) const {
  const QString wanted = language + QStringLiteral(".kbz");
  const QStringList files =
      QDir(FLanguageFolder).entryList({QStringLiteral("*.kbz")}, QDir::Files | QDir::Hidden);
  // "German" finds german.kbz as well as GERMAN.KBZ; the name is answered as it is spelt on disk,
  // which matters where file names are case-sensitive.
  for (const QString& file : files)
    if (file.compare(wanted, Qt::CaseInsensitive) == 0) return FLanguageFolder + file;
  return QString();
}

TkboResources::~TkboResources() = default;

// Depends on FKeys being sorted by this same comparison. With the keys a, c, e a search for "d"
// looks at c, then at e, and ends with lo = 2: not found, and 2 is where Add has to insert it to
// keep the order.
bool TkboResources::FindKey(const QString& key, int& index) const {
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int cmp = FKeys[size_t(mid)].Key.compare(key, Qt::CaseInsensitive);
    if (cmp == 0) {
      index = mid;
      return true;
    }
    if (cmp < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  index = lo;
  return false;
}

QString TkboResources::Get(const QString& key) const {
  int i;
  // The index points to an entry only when FindKey answers true; otherwise it may lie one past the
  // end, so the key itself is used.
  QString result = FindKey(key, i) ? FTexts.Get(FKeys[size_t(i)].TextIndex) : key;
  if (result.startsWith(u'!')) result.remove(0, 1);
  return result;
}

void TkboResources::Add(const QString& key, const QString& text) {
  int i;
  if (FindKey(key, i)) {
    // The text keeps its place, so the indices held by other keys stay valid.
    FTexts.Put(FKeys[size_t(i)].TextIndex, text);
    return;
  }
  // The count is read before the text is appended, so it is the place the new text will take. With
  // two texts held, a new key gets text index 2 wherever it is sorted in.
  FKeys.insert(FKeys.begin() + i, KeyEntry{key, FTexts.Count()});
  FTexts.Add(text);
}

void TkboResources::AddStrings(const QString& text) {
  TStringList lines;
  lines.SetText(text);
  for (int i = 0; i < lines.Count(); ++i) {
    const QString name = lines.Names(i), value = lines.ValueFromIndex(i);
    if (!name.isEmpty() && !value.isEmpty()) Add(name, value);
  }
}

void TkboResources::AddXML(const QByteArray& text) {
  TStringStream stream(text);
  LoadFromStream(stream);
}

// Both lists go together, since a key's index means nothing without its text. The script engine
// keeps its present messages until UpdateScriptErrorTexts runs again.
void TkboResources::Clear() {
  FKeys.clear();
  FTexts.Clear();
}

void TkboResources::LoadFromFile(const QString& fileName) {
  if (!QFileInfo(fileName).isFile()) return;
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TkboResources::LoadFromStream(TStream& stream) {
  // The script texts follow the tables also when the document was refused.
  const kbo::ScopeGuard refresh([this] { UpdateScriptErrorTexts(); });

  TkboXMLDocument doc;
  doc.LoadFromStream(stream);
  const TkboXMLItem* root = doc.Root();
  // A document with another root element is passed over without an error, and the texts held stay
  // as they are.
  if (root->Name() != "Resources") return;
  const QByteArray codePage = root->Prop("CodePage");
  bool ok = false;
  // An empty CodePage is no number either, so it raises like a malformed one.
  const int value = codePage.toInt(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(codePage)));
  // Every entry is decoded before any is applied: a file refused for a bad
  // character reference changes nothing.
  std::vector<std::pair<QString, QString>> entries;
  for (int i = 0; i < root->Count(); ++i) {
    const TkboXMLItem* item = root->Items(i);
    if (item->Name() == "StrRes")
      entries.emplace_back(QString::fromUtf8(item->Prop("Name")), QString::fromUtf8(item->Prop("Text")));
  }
  FCodePage = value;
  // Entries are applied in document order, so when a name occurs twice its last text wins.
  for (const auto& [name, text] : entries) Add(name, text);
}

void TkboResources::UpdateScriptErrorTexts() {
  // Only the program's own table speaks for the scripts: a table read for a
  // while (a language file looked at, a test's) leaves their texts alone.
  if (Instance().get() != this) return;
  TzqScriptMessages& messages = zqScriptMessages();
  // Get answers the key itself when it has no text, so a message without a translation shows its
  // key rather than nothing.
  for (const auto& m : ScriptMessageKeys) messages.*m.Text = Get(QLatin1String(m.Key));
}

void TkboResources::FillLanguages(const QString& folder) {
  FLanguages.Clear();
  const QStringList files = QDir(folder).entryList({QStringLiteral("*.kbz")}, QDir::Files | QDir::Hidden);
  for (const QString& file : files) {
    QString name = file.toLower();
    name.chop(4);  // ".kbz"
    // A file called just ".kbz" leaves an empty name, which has no first letter to raise.
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    FLanguages.Add(name);
  }
  FLanguages.Sort();
}

// The cut goes through the setter because the designer strip has to fill the greyed list too.
// Clear is passed as false, since the list is known to be empty at this point.
TImageList& TkboResources::Filled(TImageList& list, const char* stripName,
                                  void (TkboResources::*setter)(const QImage&, bool)) {
  if (list.Count() > 0) return list;
  const QImage strip(StripPath(stripName));
  if (strip.isNull()) throw Exception(QStringLiteral("Resource %1 not found").arg(QLatin1String(stripName)));
  (this->*setter)(strip, false);
  return list;
}

TImageList& TkboResources::DesignButtonImages() {
  return Filled(FDesignButtonImages, "DesgnButtons", &TkboResources::SetDesignButtonImages);
}

TImageList& TkboResources::PreviewButtonImages() {
  return Filled(FPreviewButtonImages, "PreviewButtons", &TkboResources::SetPreviewButtonImages);
}

TImageList& TkboResources::ObjectButtonImages() {
  return Filled(FObjectButtonImages, "ObjectButtons", &TkboResources::SetObjectButtonImages);
}

TImageList& TkboResources::WizardButtonImages() {
  return Filled(FWizardButtonImages, "WizardButtons", &TkboResources::SetWizardButtonImages);
}

void TkboResources::SetDesignButtonImages(const QImage& bitmap, bool clear) {
  // Both lists are emptied together because GlyphIcon uses one index for the normal and the greyed
  // image; clearing one alone would pair the wrong images.
  if (clear) {
    FDesignButtonImages.Clear();
    FDisabledButtonImages.Clear();
  }
  kboCutImageStrip(bitmap, 16, 16, FDesignButtonImages, &FDisabledButtonImages);
}

void TkboResources::SetPreviewButtonImages(const QImage& bitmap, bool clear) {
  if (clear) FPreviewButtonImages.Clear();
  kboCutImageStrip(bitmap, 16, 16, FPreviewButtonImages);
}

void TkboResources::SetObjectButtonImages(const QImage& bitmap, bool clear) {
  if (clear) FObjectButtonImages.Clear();
  kboCutImageStrip(bitmap, 16, 16, FObjectButtonImages);
}

void TkboResources::SetWizardButtonImages(const QImage& bitmap, bool clear) {
  if (clear) FWizardButtonImages.Clear();
  kboCutImageStrip(bitmap, 32, 32, FWizardButtonImages);
}

QIcon TkboResources::GlyphIcon(int index) {
  QIcon icon;
  // DesignButtonImages() has to run first: it fills the greyed list as well, which the next step
  // reads directly without filling it.
  icon.addPixmap(DesignButtonImages().Pixmap(index), QIcon::Normal);
  icon.addPixmap(FDisabledButtonImages.Pixmap(index), QIcon::Disabled);
  return icon;
}

void TkboResources::SetGlyph(QAbstractButton* button, int index) { button->setIcon(GlyphIcon(index)); }
void TkboResources::SetGlyph(QAction* action, int index) { action->setIcon(GlyphIcon(index)); }

// After kboFreeResources the next call builds a new manager without any texts, so a reference kept
// from before must not be used.
TkboResources& kboResources() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<TkboResources>();
  return *instance;
}

void kboFreeResources() { Instance().reset(); }

// The number is looked up as its decimal text, so an id without an entry comes back as its digits.
QString kboGet(int id) { return kboResources().Get(QString::number(id)); }
QString kboGet(const char* key) { return kboResources().Get(QLatin1String(key)); }
