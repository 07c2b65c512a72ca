// The printer list, the one instance of it, and the installed backend.
#include "model/util/kboRes.h"
#include "pages/printer/kboPrinter.h"

// Ends with at least one entry in the list: when the backend names no printer, a virtual one takes
// index 0.
TkboPrinters::TkboPrinters(TkboPrinterBackend& backend) : FBackend(backend) {
  Fill();
  if (FList.empty()) {
    // Goes into FList only, so Printers stays empty while Count() is 1.
    FList.push_back(
        std::make_unique<TkboVirtualPrinter>(kboResources().Get(QStringLiteral("prVirtual")), QString()));
    HasPhysicalPrinters = false;
    SetPrinterIndex(0);
    return;
  }
  HasPhysicalPrinters = true;
  // A default printer that can't be used is no reason to lose the list: it
  // stays selected and uninitialised, and printing on it raises the error.
  try {
    // With no default, IndexOf gives -1 and the next line falls back to the first printer. When
    // Init raises for the default, that fallback is skipped and the default stays current.
    SetPrinterIndex(IndexOf(GetDefaultPrinter()));
    if (FPrinterIndex == -1) SetPrinterIndex(0);
  } catch (const EPrinter&) {
  }
}

TkboPrinters::~TkboPrinters() { Clear(); }

// Frees the printer objects, so pointers got from Items() or Printer() dangle afterwards.
void TkboPrinters::Clear() {
  FList.clear();
  Printers.Clear();
  FPrinterIndex = -1;
}

void TkboPrinters::Fill() {
  Clear();
  for (const QString& name : FBackend.PrinterNames()) AddPrinter(name, FBackend.PrinterPort(name));
}

void TkboPrinters::AddPrinter(const QString& name, const QString& port) {
  // Both lists grow together, so one index means the same printer in FList and in Printers;
  // SetPrinterIndex relies on that.
  FList.push_back(std::make_unique<TkboPrinter>(name, port, FBackend));
  Printers.Add(name);
}

TkboCustomPrinter* TkboPrinters::Items(int index) const {
  if (index < 0) return nullptr;
  if (index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  return FList[size_t(index)].get();
}

int TkboPrinters::IndexOf(const QString& name) const {
  for (int i = 0; i < Count(); ++i)
    if (QString::localeAwareCompare(FList[size_t(i)]->Name.toLower(), name.toLower()) == 0) return i;
  return -1;
}

void TkboPrinters::SetPrinterIndex(int index) {
  // Checked before anything changes: an index past the end leaves the current selection alone.
  if (index >= Count()) throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
  // The virtual printer is set up without telling the backend; -1 leaves no printer current, and
  // Printer() then gives null.
  if (!HasPhysicalPrinters) {
    FPrinterIndex = index;
    if (index == 0) FList.front()->Init();
    return;
  }
  // Stored before Init, which may raise: the printer then stays current though uninitialised.
  FPrinterIndex = index != -1 ? index : IndexOf(GetDefaultPrinter());
  if (FPrinterIndex == -1) return;
  // The backend answers for the printer selected last, so this has to come before Init.
  FBackend.SelectPrinter(Printers[FPrinterIndex]);
  FList[size_t(FPrinterIndex)]->Init();
}

QString TkboPrinters::GetDefaultPrinter() { return FBackend.DefaultPrinter(); }

// --- The installed backend and the one printer list ---

namespace {

// The backend of a program that installed none: a system without printers.
class TkboNoPrinterBackend : public TkboPrinterBackend {
 public:
  QStringList PrinterNames() override { return {}; }
  QString PrinterPort(const QString&) override { return {}; }
  QString DefaultPrinter() override { return {}; }
  void SelectPrinter(const QString&) override {}
  QString SelectedPrinter() const override { return {}; }
  TkboPrinterDefaults Defaults() override { return {}; }
  TkboDeviceCaps DeviceCaps(const TkboPageSetup&) override { return {}; }
  void SetJobSettings(const TkboJobSettings&) override {}
  bool PropertiesDlg() override { return false; }
  QPainter* BeginDoc(const QString&) override { return nullptr; }
  void NewPage() override {}
  void EndDoc() override {}
  void Abort() override {}
  int State() const override { return 0; }
};

std::unique_ptr<TkboPrinterBackend> gBackend;
// Declared after gBackend so that it is destroyed first; the list and its printers hold references
// to the backend.
std::unique_ptr<TkboPrinters> gPrinters;

}  // namespace

TkboPrinterBackend& kboPrinterBackend() {
  static TkboNoPrinterBackend none;
  return gBackend ? *gBackend : none;
}

void kboSetPrinterBackend(std::unique_ptr<TkboPrinterBackend> backend) {
  // The list goes before the backend it refers to is replaced.
  gPrinters.reset();
  gBackend = std::move(backend);
}

TkboPrinters& kboPrinters() {
  if (!gPrinters) gPrinters = std::make_unique<TkboPrinters>(kboPrinterBackend());
  return *gPrinters;
}

void kboFreePrinters() { gPrinters.reset(); }

TkboPrinterPaper kboPrinterPaper() {
  const TkboCustomPrinter* p = kboPrinters().Printer();
  if (!p) return {};
  // A size counts as set up only when both sides are positive; paper, size and orientation are
  // then taken from the same set.
  if (p->PaperWidth > 0 && p->PaperHeight > 0)
    return {p->Paper, p->PaperWidth, p->PaperHeight, p->Orientation};
  if (p->DefPaperWidth > 0 && p->DefPaperHeight > 0)
    return {p->DefPaper, p->DefPaperWidth, p->DefPaperHeight, p->DefOrientation};
  return {};
}

bool kboSelectPrinterByName(const QString& name) {
  const int index = kboPrinters().IndexOf(name);
  if (index < 0) return false;
  // An EPrinter from Init passes to the caller, with the named printer already current.
  kboPrinters().SetPrinterIndex(index);
  return true;
}
