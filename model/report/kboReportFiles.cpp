// Report templates: loading and saving a report on streams and files, with
// the installed compressor and crypter, the stored form of the password, the
// report's own child elements and the data page every loaded report gets.
//
// A template is outside data. Before anything of the report changes, the
// whole document is read and checked (complete, a report at its root) and
// its password asked for, so that a broken file, a wrong password or a
// cancelled question leave the report as it was. Should the read itself
// fail halfway, or a value in it be unreadable, the report gets back what it
// held before.
#include <QDir>
#include <QFileInfo>
#include <exception>
#include <new>
#include <utility>

#include "model/data/kboDialogComponent.h"
#include "model/data/kboReportDataSets.h"
#include "model/data/kboVariables.h"
#include "model/io/kboCompressor.h"
#include "model/kernel/kboCollectionStreams.h"
#include "model/report/kboEngineOptions.h"
#include "model/report/kboKB2Events.h"
#include "model/report/kboPage.h"
#include "model/report/kboPreviewOptions.h"
#include "model/report/kboReport.h"

#include "model/report/kboReportOptions.h"
#include "model/report/kboStyles.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLAttributes.h"
#include "model/xml/kboXMLSerializer.h"
#include "platform/graphics/kboRasterDecode.h"
#include "platform/io/kboFiles.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// The engine and preview options a template brings along; every other
// option, and the report's settings below, keep the values they had before
// the load. (The preview control is no property a template can hold.) A
// snapshot of the report's own state brings back every option but those of
// the running program.
class TkboKeptSettings {
 public:
  explicit TkboKeptSettings(TkboReport& report)
      : FReport(report),
        FEngineOptions(kbo::MakeOwned<TkboEngineOptions>()),
        FPreviewOptions(kbo::MakeOwned<TkboPreviewOptions>()),
        FIniFile(report.IniFile()),
        FOldStyleProgress(report.OldStyleProgress()),
        FShowProgress(report.ShowProgress()),
        FStoreInDFM(report.StoreInDFM()) {
    FEngineOptions->Assign(report.EngineOptions());
    FPreviewOptions->Assign(report.PreviewOptions());
  }

  void Restore() {
    if (FReport.RestoringSnapshot()) return RestoreProgramSettings();
    TkboEngineOptions* engine = FReport.EngineOptions();
    const bool convertNulls = engine->ConvertNulls(), ignoreDevByZero = engine->IgnoreDevByZero(),
               doublePass = engine->DoublePass();
    engine->Assign(FEngineOptions.get());
    engine->SetConvertNulls(convertNulls);
    engine->SetIgnoreDevByZero(ignoreDevByZero);
    engine->SetDoublePass(doublePass);

    TkboPreviewOptions* preview = FReport.PreviewOptions();
    const bool outlineVisible = preview->OutlineVisible, outlineExpand = preview->OutlineExpand,
               thumbnailVisible = preview->ThumbnailVisible;
    const int outlineWidth = preview->OutlineWidth, pagesInCache = preview->PagesInCache;
    preview->Assign(FPreviewOptions.get());
    preview->OutlineVisible = outlineVisible;
    preview->OutlineWidth = outlineWidth;
    preview->OutlineExpand = outlineExpand;
    preview->PagesInCache = pagesInCache;
    preview->ThumbnailVisible = thumbnailVisible;

    FReport.SetIniFile(FIniFile);
    FReport.SetOldStyleProgress(FOldStyleProgress);
    FReport.SetShowProgress(FShowProgress);
    FReport.SetStoreInDFM(FStoreInDFM);
  }

 private:
  // Where settings and temporary files go and how errors are reported.
  void RestoreProgramSettings() {
    TkboEngineOptions* engine = FReport.EngineOptions();
    engine->SetTempDir(FEngineOptions->TempDir());
    engine->SetUseFileCache(FEngineOptions->UseFileCache());
    engine->SetNewSilentMode(FEngineOptions->NewSilentMode());
    FReport.SetIniFile(FIniFile);
  }

  TkboReport& FReport;
  kbo::Owned<TkboEngineOptions> FEngineOptions;
  kbo::Owned<TkboPreviewOptions> FPreviewOptions;
  QString FIniFile;
  bool FOldStyleProgress, FShowProgress, FStoreInDFM;
};

// How many parent templates a chain may hold above the child.
constexpr int kboMaxParentTemplates = 32;

// The load error of a fault outside the library's own (memory, lengths).
QString kboLoadFaultText(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e))
    return QStringLiteral("The template needs more memory than there is");
  return QString::fromLocal8Bit(e.what());
}

// Whether the document's root is a report the load may read into this one.
bool IsReportRoot(const TkboXMLItem& root) {
  // A report that inherits from another is itself written as inherited.
  if (root.Name().compare("inherited", Qt::CaseInsensitive) == 0) return true;
  const kbo::ClassInfo* cls = kbo::GetClassUtf8(root.Name());
  return cls && cls->InheritsFrom(TkboReport::StaticClassInfo());
}

}  // namespace

void TkboReport::LoadFromStream(TStream& stream) { LoadTemplate(stream); }

bool TkboReport::LoadTemplate(TStream& stream) {
  const kbo::TPixelAccountScope charged(FPixelAccount);
  FErrors.Clear();
  TStream* source = &stream;
  kbo::Owned<TkboCustomCompressor> compressor;
  if (kboCompressorClass) {
    try {
      compressor = kboCreateCompressor(this, true);
      if (compressor->Decompress(stream)) source = compressor->Stream();
    } catch (const Exception&) {
      return FailLoad(kboResources().Get(QStringLiteral("clDecompressError")));
    }
  }
  if (kboCompressedWithoutCompressor(*source))
    return FailLoad(kboResources().Get(QStringLiteral("clComprNotSupported")));
  // The caller's password is the key the crypter decrypts with.
  kbo::Owned<TkboCustomCrypter> crypter;
  bool decrypted = false;
  if (kboCrypterClass) {
    try {
      crypter = kboCreateCrypter();
      if (crypter->Decrypt(*source, FReportOptions->SuppliedPassword)) {
        source = crypter->Stream();
        source->SetPosition(0);
        decrypted = true;
      }
    } catch (const Exception&) {
      return FailLoad(kboResources().Get(QStringLiteral("clDecryptError")));
    }
  }

  TkboKeptSettings kept(*this);
  if (TkboKB2Events* hooks = kboKB2Events(); hooks && hooks->LoadFromStream) {
    const int64_t start = source->Position();
    if (hooks->LoadFromStream(this, *source)) {
      kept.Restore();
      CheckDataPage();
      ReportLoadErrors();
      return true;
    }
    source->SetPosition(start);
  }

  TkboXMLDocument document;
  try {
    document.LoadFromStream(*source);
    if (!IsReportRoot(*document.Root()) || document.CutShort()) throw TkboInvalidXMLException();
  } catch (const TkboInvalidXMLException& e) {
    if (decrypted) return FailLoad(QStringLiteral("Invalid password"));
    // The line, so that the fault can be found in the file.
    return FailLoad(e.Line() > 0 ? QStringLiteral("%1 (line %2)").arg(e.Message()).arg(e.Line())
                                 : e.Message());
  } catch (const Exception& e) {
    return FailLoad(e.Message());
  } catch (const std::exception& e) {
    return FailLoad(kboLoadFaultText(e));
  }

  // The password the template was saved with, asked for before the report
  // changes. The read clears the password accepted before, so only the
  // caller's password is known without asking.
  TkboReportOptions& options = *FReportOptions;
  QString password = QString::fromUtf8(document.Root()->Prop("ReportOptions.Password"));
  if (!decrypted) password = kboUnscramblePassword(password);
  const bool asks = !options.OptionsOnly && !FReloading && !FEngineOptions->Unattended() && !decrypted &&
                    !password.isEmpty() && password != options.SuppliedPassword;
  if (asks && !options.AskPassword(password)) return false;

  if (!ReadTemplate(document.Root())) return false;
  kept.Restore();
  if (!decrypted) options.Password = kboUnscramblePassword(options.Password);
  if (asks) options.AcceptedPassword = options.Password;
  if (options.OptionsOnly) {
    Clear();
    return true;
  }
  ReportLoadErrors();
  return true;
}

bool TkboReport::FailLoad(const QString& error) {
  FErrors.Add(error);
  ReportLoadErrors();
  return false;
}

void TkboReport::ReportLoadErrors() {
  // A parent's errors are the child's, reported with the child's.
  if (FErrors.Count() > 0 && FParentDepth == 0) kboReportErrors(this);
}

bool TkboReport::ReadTemplate(TkboXMLItem* root) {
  // Pictures read again (a reload, a snapshot) share the pixels of those
  // they replace rather than decode them anew.
  const kbo::TDecodeHold decoded(FPixelAccount);
  // What the report held, put back should the read fail halfway.
  TMemoryStream before;
  TkboComponent::SaveToStream(before, true, true, false);
  const auto restore = [&] {
    before.SetPosition(0);
    TkboComponent::LoadFromStream(before);
    // The listed datasets are linked by name, as after a read.
    FDataSets->LookUpByName();
  };
  // A snapshot is read over the parent copy the report holds now, not over
  // the parent's file read again: the copy is held while the report clears.
  const bool holdsParent = FRestoringSnapshot && FParentDepth == 0 && FParentReportObject;
  if (holdsParent) FHeldParentName = FParentReport;
  const kbo::ScopeGuard dropHeld([this, holdsParent] {
    if (!holdsParent) return;
    FHeldParent.reset();
    FHeldParentName.clear();
  });
  try {
    // A snapshot leaves out what holds its default; read over the report
    // itself, it must find the report's values at theirs.
    if (FRestoringSnapshot) TkboXMLSerializer::ResetOmittedValues(this);
    // A value that cannot be read refuses the whole template: opened
    // without it, the report would be saved over the file without it.
    ReadRoot(root, true);
    // A parent that could not be read fails the whole template.
    if (!FParentError.isEmpty()) throw Exception(std::exchange(FParentError, QString()));
    FDataSets->LookUpByName();
    CheckDataPage();
    return true;
  } catch (const Exception& e) {
    restore();
    FErrors.Clear();
    return FailLoad(e.Message());
  } catch (const std::exception& e) {
    // Memory a damaged file asks for is a fault of the file, not the program.
    FParentError.clear();
    restore();
    FErrors.Clear();
    return FailLoad(kboLoadFaultText(e));
  } catch (...) {
    FParentError.clear();
    restore();
    throw;
  }
}

void TkboReport::SaveToStream(TStream& stream, bool saveChildren, bool saveDefaultValues,
                              bool selfContained) {
  TkboReportOptions& options = *FReportOptions;
  kbo::Owned<TkboCustomCompressor> compressor;
  if (options.Compressed && kboCompressorClass) compressor = kboCreateCompressor(this, true);
  kbo::Owned<TkboCustomCrypter> crypter;
  if (!options.Password.isEmpty() && kboCrypterClass) crypter = kboCreateCrypter();
  TStream* target = crypter ? crypter->Stream() : compressor ? compressor->Stream() : &stream;

  const QString password = options.Password;
  options.AcceptedPassword = password;
  if (!crypter) options.Password = kboScramblePassword(password);
  {
    const kbo::ScopeGuard restore([&] { options.Password = password; });
    TkboComponent::SaveToStream(*target, saveChildren, saveDefaultValues, selfContained);
  }
  if (crypter) crypter->Encrypt(compressor ? *compressor->Stream() : stream, password);
  if (compressor) compressor->Compress(stream);
}

namespace {
// The template files being read, canonical, innermost last: a parent
// template naming one of them again would be read forever.
QStringList& FilesBeingRead() {
  static QStringList files;
  return files;
}
}  // namespace

bool TkboReport::LoadFromFile(const QString& fileName, bool exceptionIfNotFound) {
  // A folder is no file, and a missing file leaves the report as it is.
  const bool exists = QFileInfo(fileName).isFile();
  if (!exists && !exceptionIfNotFound) return false;
  if (!exists) TFileStream(fileName, fmOpenRead | fmShareDenyWrite);  // raises the file's error
  // Whether the template loaded: a broken one is no report to prepare.
  return LoadTemplateFile(fileName);
}

bool TkboReport::LoadTemplateFile(const QString& fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  QStringList& reading = FilesBeingRead();
  reading.append(QFileInfo(fileName).canonicalFilePath());
  const kbo::ScopeGuard done([&reading] { reading.removeLast(); });
  // The file's folder is where the template's relative names start, while it
  // is read; a load that fails keeps the name the report had.
  const QString previous = FFileName;
  FFileName = fileName;
  if (LoadTemplate(stream)) {
    // What the read left out is listed; the load stands, but the file still
    // holds more than the report does.
    FReadPartly = FErrors.Count() > 0;
    return true;
  }
  FFileName = previous;
  return false;
}

bool TkboReport::LoadParentTemplate(const QString& name) {
  if (OnLoadTemplate) {
    OnLoadTemplate(this, name);
    return true;
  }
  const auto refuse = [&](const QString& why) {
    FParentError = QStringLiteral("Parent template \"%1\" %2").arg(name, why);
    return false;
  };
  // Each level is read inside the one below it, on the stack.
  if (FParentDepth >= kboMaxParentTemplates)
    return refuse(QStringLiteral("lies more than %1 parents deep").arg(kboMaxParentTemplates));
  // A parent lies in the child's folder or below it, named relative to it,
  // also once links are followed: none may lead out of the folder.
  const QString folder = FFileName.isEmpty() ? QDir::currentPath() : QFileInfo(FFileName).absolutePath();
  const QString named = QDir::cleanPath(folder + u'/' + name);
  const QString path = QFileInfo(named).canonicalFilePath();
  const QString base = QFileInfo(folder).canonicalFilePath();
  if (QDir::isAbsolutePath(name) || (name.size() > 1 && name[1] == u':') ||
      !named.startsWith(folder + u'/') || (!path.isEmpty() && !path.startsWith(base + u'/')))
    return refuse(QStringLiteral("lies outside the template's folder"));
  if (path.isEmpty() || !QFileInfo(path).isFile()) return refuse(QStringLiteral("not found"));
  if (FilesBeingRead().contains(path)) return refuse(QStringLiteral("inherits from the template itself"));
  ++FParentDepth;
  const kbo::ScopeGuard done([this] { --FParentDepth; });
  if (LoadTemplateFile(named)) return true;
  FParentError = QStringLiteral("Parent template \"%1\": %2")
                     .arg(name, FErrors.Count() > 0 ? FErrors[0] : QStringLiteral("cannot be read"));
  return false;
}

QString TkboReport::ParentReportFrom(const QString& fileName) const {
  if (FParentReport.isEmpty() || OnLoadTemplate) return FParentReport;
  const QString folder = FFileName.isEmpty() ? QDir::currentPath() : QFileInfo(FFileName).absolutePath();
  return QDir(QFileInfo(fileName).absolutePath())
      .relativeFilePath(QDir::cleanPath(folder + u'/' + FParentReport));
}

void TkboReport::SaveToFile(const QString& fileName) {
  // The parent is named from the folder the template goes to.
  const QString parent = FParentReport;
  FParentReport = ParentReportFrom(fileName);
  const kbo::ScopeGuard restore([&] { FParentReport = parent; });
  kboSaveFileSafely(fileName, [this](TStream& stream) { SaveToStream(stream, true, false, false); });
  FReadPartly = false;
}

void TkboReport::CheckDataPage() {
  QList<TkboComponent*> dialogComponents;
  for (TkboComponent* c : AllObjects()) {
    if (kbo::As<TkboDataPage>(c)) return;
    if (kbo::As<TkboDialogComponent>(c)) dialogComponents.append(c);
  }
  auto* page = kbo::Create<TkboDataPage>(this);  // the report owns it
  if (FindObject(QStringLiteral("Data")))
    page->CreateUniqueName();
  else
    page->SetName(QStringLiteral("Data"));
  MoveChildToFront(page);
  double left = 60;
  for (TkboComponent* c : dialogComponents) {
    c->SetParent(page);
    c->SetLeft(left);
    c->SetTop(20);
    left += 64;
  }
}

// Variables and styles of a child are written and read against its parent's:
// those it inherits hold only their differences.
void TkboReport::WriteNestedItems(TkboXMLItem* item) {
  TkboReport* parent = FParentReportObject.get();
  if (FDataSets->Count() > 0) kboWriteCollectionXML(FDataSets.get(), "Datasets", item, this);
  if (FVariables->Count() > 0)
    kboWriteCollectionXML(FVariables.get(), "Variables", item, this, parent ? parent->Variables() : nullptr);
  if (FStyles->Count() > 0)
    kboWriteCollectionXML(FStyles.get(), "Styles", item, this, parent ? parent->Styles() : nullptr);
}

bool TkboReport::ReadNestedItem(TkboXMLItem* item, const TkboXMLSerializer& reading) {
  const QByteArray& name = item->Name();
  TkboReport* parent = FParentReportObject.get();
  const bool refuse = reading.RefuseUnreadValues;
  if (name.compare("Datasets", Qt::CaseInsensitive) == 0) {
    // A child lists all its datasets itself.
    if (parent) FDataSets->Clear();
    kboReadCollectionXML(FDataSets.get(), item, this, nullptr, refuse);
  } else if (name.compare("Variables", Qt::CaseInsensitive) == 0) {
    kboReadCollectionXML(FVariables.get(), item, this, parent ? parent->Variables() : nullptr, refuse);
  } else if (name.compare("Styles", Qt::CaseInsensitive) == 0) {
    kboReadCollectionXML(FStyles.get(), item, this, parent ? parent->Styles() : nullptr, refuse);
  } else {
    return false;
  }
  return true;
}

void TkboReport::DefineProperties(TFiler& filer) {
  TkboComponent::DefineProperties(filer);
  if (ComponentState().Contains(csWriting) && !FStoreInDFM) return;
  auto define = [&](const QString& name, TCollection* collection) {
    filer.DefineProperty(
        name, [this, collection](TReader& r) { kboReadCollectionStream(collection, r, this); },
        [this, collection](TWriter& w) { kboWriteCollectionStream(collection, w, this); }, true);
  };
  define(QStringLiteral("Datasets"), FDataSets.get());
  define(QStringLiteral("Variables"), FVariables.get());
  define(QStringLiteral("Style"), FStyles.get());
}
