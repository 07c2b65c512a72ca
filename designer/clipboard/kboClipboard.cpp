#include "designer/clipboard/kboClipboard.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>

#include "designer/core/kboDesignerUnits.h"
#include "designer/core/kboLengthRange.h"
#include "designer/undo/kboSnapshot.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBand.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/report/kboSubreport.h"
#include "model/util/kboUtils.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLAttributes.h"
#include "model/xml/kboXMLSerializer.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// Where the selection starts: the smallest absolute left and top.
constexpr double NoMinimum = 100000;

bool Inherits(const kbo::ClassInfo& cls, std::initializer_list<const kbo::ClassInfo*> bases) {
  return std::any_of(bases.begin(), bases.end(),
                     [&cls](const kbo::ClassInfo* base) { return cls.InheritsFrom(*base); });
}

// Bands a page holds once.
bool IsOnePerPage(const kbo::ClassInfo& cls) {
  return Inherits(cls, {&TkboReportTitle::StaticClassInfo(), &TkboReportSummary::StaticClassInfo(),
                        &TkboPageHeader::StaticClassInfo(), &TkboPageFooter::StaticClassInfo(),
                        &TkboColumnHeader::StaticClassInfo(), &TkboColumnFooter::StaticClassInfo()});
}

// Report objects that live on a page: bands, views, dialog controls and
// components. Reports, pages and the data page's datasets and databases
// are none.
bool IsPageObject(const kbo::ClassInfo& cls) {
  if (cls.IsAbstract() ||
      Inherits(cls, {&TkboDataSet::StaticClassInfo(), &TkboCustomDatabase::StaticClassInfo()}))
    return false;
  if (Inherits(cls, {&TkboBand::StaticClassInfo(), &TkboView::StaticClassInfo(),
                     &TkboDialogControl::StaticClassInfo(), &TkboDialogComponent::StaticClassInfo()}))
    return true;
  return cls.InheritsFrom(TkboReportComponent::StaticClassInfo()) && kboObjects().ItemOfClass(cls);
}

// What a paste holds of an object's lengths: it reads them, and notes
// where one is out of the designer's range or its text no number.
struct Length {
  const char* Name;
  double (TkboComponent::*Get)() const;
  void (TkboComponent::*Set)(double);
  bool Horizontal;
};
const Length Lengths[] = {{"Left", &TkboComponent::Left, &TkboComponent::SetLeft, true},
                          {"Top", &TkboComponent::Top, &TkboComponent::SetTop, false},
                          {"Width", &TkboComponent::Width, &TkboComponent::SetWidth, true},
                          {"Height", &TkboComponent::Height, &TkboComponent::SetHeight, false}};

// Letters, digits, underscores and the dots of a path: every name a
// property or an object's own attribute has.
bool IsAttributeName(QByteArrayView name) {
  return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
  });
}

}  // namespace

// What a pasted object takes of its element: every attribute but its name,
// which it is given anew, and a subreport's page: a page is embedded in one
// subreport, which keeps it, and a text from elsewhere could name any page
// of this report, the one it is pasted on too. Beside them the name and the
// last text given for each length, as written: the reader keeps a length
// whose text is no number as it was, which the paste then says.
// The attributes kept are written anew, each as name="value", so that the
// reader finds exactly these: the text as it came may read otherwise (the
// reader takes what follows two blanks outside a value as a second list,
// and a quote in a name shifts where values start).
struct TkboClipboard::PastedElement {
  PastedElement(const kbo::ClassInfo& cls, const QByteArray& attrs) {
    const bool subreport = cls.InheritsFrom(TkboSubreport::StaticClassInfo());
    TkboXMLAttrCursor cursor(attrs);
    TkboXMLAttr attr;
    while (cursor.Next(attr)) {
      // A name no property has is read as nothing.
      if (!IsAttributeName(attr.Name)) continue;
      if (attr.Name.compare("Name", Qt::CaseInsensitive) == 0) {
        // A name whose character reference is no number is none: the
        // object is given a fresh one, as for any name that is no
        // identifier.
        try {
          Name = QString::fromUtf8(kboXMLToStr(attr.Value.toByteArray()));
        } catch (const EConvertError&) {
          Name.clear();
        }
        continue;
      }
      if (subreport && attr.Name.compare("Page", Qt::CaseInsensitive) == 0) continue;
      for (size_t i = 0; i < std::size(Lengths); ++i)
        if (attr.Name.compare(Lengths[i].Name, Qt::CaseInsensitive) == 0) LengthTexts[i] = attr.Value;
      Attrs += ' ' + attr.Name.toByteArray() + "=\"" + attr.Value.toByteArray() + '"';
    }
  }
  // The text of a length, decoded; empty where the element gives none.
  QString LengthText(size_t i) const {
    return LengthTexts[i] ? QString::fromUtf8(kboXMLToStr(LengthTexts[i]->toByteArray())) : QString();
  }

  QByteArray Attrs;
  QString Name;
  std::optional<QByteArrayView> LengthTexts[std::size(Lengths)];
};

// The pasted bands by the stretch of tops each holds, a later band over an
// earlier one where they overlap: the band of a top is one lookup, however
// many bands came before. A stretch is a key and the band from it up to the
// next key (null: none).
class TkboClipboard::BandCover {
 public:
  void Add(TkboBand* band) {
    const double top = band->Top(), bottom = top + band->Height();
    // Not a number, an empty stretch or one from minus infinity holds no top.
    if (!std::isfinite(top) || !(top < bottom)) return;
    // Past its bottom the band that held that point goes on.
    TkboBand* past = At(bottom);
    FStretches.erase(FStretches.lower_bound(top), FStretches.upper_bound(bottom));
    FStretches[top] = band;
    FStretches[bottom] = past;
  }
  TkboBand* At(double top) const {
    const auto next = FStretches.upper_bound(top);
    return std::isnan(top) || next == FStretches.begin() ? nullptr : std::prev(next)->second;
  }

 private:
  std::map<double, TkboBand*> FStretches;
};

// What one paste has made so far.
struct TkboClipboard::PasteRun {
  BandCover Bands;
  // The classes of the bands the page holds once that it holds already.
  QList<const kbo::ClassInfo*> OnePerPage;
  // By base name, the number where the search for a fresh name starts: the
  // ones below are taken.
  QHash<QString, int> FreshFrom;
  // One for all elements: its buffers serve every object.
  TkboXMLSerializer Serializer{nullptr};
};

TkboClipboard::TkboClipboard(TkboCustomDesigner* designer, TkboClipboardText* text) : FDesigner(designer) {
  if (!text) FSystemText = std::make_unique<TkboSystemClipboardText>();
  FText = text ? text : FSystemText.get();
}

TkboClipboard::~TkboClipboard() = default;

const QString& TkboClipboard::Marker() {
  static const QString marker = QStringLiteral("#KBT clipboard#");
  return marker;
}

void TkboClipboard::Copy() {
  if (!FDesigner->Page()) return;
  const QSet<TkboComponent*> selected(FDesigner->SelectedObjects().cbegin(),
                                      FDesigner->SelectedObjects().cend());
  double minLeft = NoMinimum, minTop = NoMinimum;
  for (TkboComponent* c : selected) {
    minLeft = std::min(minLeft, c->AbsLeft());
    minTop = std::min(minTop, c->AbsTop());
  }
  QByteArray text = Marker().toUtf8() + "\n\r";
  // One serializer for all: its buffers serve every object.
  TkboXMLSerializer serializer(nullptr);
  for (TkboComponent* c : FDesigner->Page()->AllObjects()) {
    if (!selected.contains(c)) continue;
    text += ObjectElement(serializer, c, minLeft, minTop);
    // A band alone brings its children.
    const QList<TkboComponent*>& children = c->Objects();
    if (kbo::As<TkboBand>(c) && std::none_of(children.begin(), children.end(),
                                             [&](TkboComponent* child) { return selected.contains(child); }))
      for (TkboComponent* child : children) text += ObjectElement(serializer, child, minLeft, minTop);
  }
  FText->SetText(QString::fromUtf8(text));
}

// The object's own attributes, written where it stands relative to the
// selection: both positions from absolute ones, so that an object inside an
// offset parent keeps its place against the others. No copy of it is made:
// reading one would link it to the objects it names (a subreport takes its
// page from the original) and freeing it unlink them again.
QByteArray TkboClipboard::ObjectElement(TkboXMLSerializer& serializer, TkboComponent* c, double minLeft,
                                        double minTop) const {
  serializer.SetOwner(c->Report());
  const TkboPictureIndexScope byIndex(kboPictureViewsOf(c));
  const TkboComponent::PlaceScope relative(c, c->AbsLeft() - minLeft, c->AbsTop() - minTop);
  return '<' + c->ClassName().toUtf8() + " Name=\"" + kboStrToXML(c->Name().toUtf8()) + '"' +
         serializer.ObjToXML(c) + "/>";
}

bool TkboClipboard::PasteAvailable() const {
  try {
    return FText->Text().startsWith(Marker());
  } catch (const Exception&) {
    return false;
  }
}

void TkboClipboard::Paste() {
  // Read first: a clipboard that cannot be read changes nothing.
  const QString text = FText->Text();
  FNotes.clear();
  FDesigner->SelectedObjects().clear();
  if (text.startsWith(Marker())) {
    // The elements follow the marker's line.
    const QByteArray bytes = text.toUtf8();
    const qsizetype lineEnd = bytes.indexOf('\n');
    TMemoryStream stream(lineEnd < 0 ? QByteArray() : bytes.mid(lineEnd + 1));
    PasteRun run;
    // Pasted pictures count with the report's.
    const kbo::TPixelAccountScope charged(FDesigner->Report() ? FDesigner->Report()->PixelAccount()
                                                              : nullptr);
    for (TkboComponent* child : FDesigner->Page()->Objects())
      if (IsOnePerPage(child->ClassType())) run.OnePerPage << &child->ClassType();
    // One reader for all: its buffer and names serve every element.
    TkboXMLReader reader(stream);
    while (reader.Position() < stream.GetSize()) {
      const int64_t start = reader.Position();
      TkboXMLItem item;
      try {
        reader.ReadRootItem(&item, true);
        if (reader.CutShort()) break;
      } catch (const Exception&) {
        break;
      }
      if (item.Name().isEmpty() || reader.Position() <= start) break;
      if (!PasteElement(item.Name(), item.Text(), run)) break;
    }
  }
  if (FDesigner->SelectedObjects().isEmpty()) FDesigner->SelectedObjects() << FDesigner->Page();
}

bool TkboClipboard::PasteElement(const QByteArray& name, const QByteArray& attrs, PasteRun& run) {
  const kbo::ClassInfo* cls = kbo::GetClassUtf8(name);
  if (!cls || !cls->InheritsFrom(TkboComponent::StaticClassInfo())) return false;
  // Checked before anything is made: the page takes the object or it is
  // passed over.
  if (!PageAccepts(*cls, run)) return true;
  const PastedElement element(*cls, attrs);
  // Until it joins the lists, a failure frees the object again and ends
  // the paste.
  try {
    // An attribute in error keeps its value; the errors do not pile up.
    const kbo::ScopeGuard forget([&run] { run.Serializer.Errors().Clear(); });
    kbo::Owned<TkboComponent> made(
        run.Serializer.ReadComponentStr(FDesigner->Report(), cls->Name().toUtf8() + element.Attrs));
    TkboComponent* c = made.get();
    if (!c) return false;
    // A picture refused is told; the object is pasted without it.
    if (kbo::As<TkboPictureView>(c)) NotePictureErrors(run.Serializer.Errors(), element.Name);
    // Passed over, the object is freed again and the paste goes on.
    if (!HoldLengths(c, element)) return true;
    if (auto* view = kbo::As<TkboPictureView>(c); view && FPictureCache) FPictureCache->GetPicture(view);
    Place(c, run.Bands);
    GiveName(c, element.Name, run);
    c->SetGroupIndex(0);
    c->AfterPaste();
    // Its page stays the original's: the copy has none until it is given one.
    if (kbo::As<TkboSubreport>(c)) FNotes.push_back({TkboPasteNote::NoPage, c->Name(), 0, 0, QString()});
    Join(made.release(), run);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void TkboClipboard::NotePictureErrors(const TStringList& errors, const QString& name) {
  const QLatin1String where("TPicture.Data: ");
  for (int i = 0; i < errors.Count(); ++i)
    if (const qsizetype at = errors.Strings(i).indexOf(where); at >= 0)
      FNotes.push_back({TkboPasteNote::Picture, name.isEmpty() ? QStringLiteral("A picture") : name, 0, 0,
                        errors.Strings(i).mid(at + where.size())});
}

void TkboClipboard::Join(TkboComponent* c, PasteRun& run) {
  FDesigner->Objects() << c;
  if (auto* band = kbo::As<TkboBand>(c)) run.Bands.Add(band);
  if (c->Parent() != FDesigner->Page()) return;
  FDesigner->SelectedObjects() << c;
  if (IsOnePerPage(c->ClassType())) run.OnePerPage << &c->ClassType();
}

bool TkboClipboard::PageAccepts(const kbo::ClassInfo& cls, const PasteRun& run) const {
  if (!IsPageObject(cls)) return false;
  TkboPage* page = FDesigner->Page();
  const bool band = cls.InheritsFrom(TkboBand::StaticClassInfo());
  const bool control = cls.InheritsFrom(TkboDialogControl::StaticClassInfo());
  const bool component = cls.InheritsFrom(TkboDialogComponent::StaticClassInfo());
  const bool dotMatrix =
      Inherits(cls, {&TkboDMPMemoView::StaticClassInfo(), &TkboDMPLineView::StaticClassInfo(),
                     &TkboDMPCommand::StaticClassInfo()});
  if (kbo::As<TkboDialogPage>(page)) return control || component;
  if (!kbo::As<TkboReportPage>(page) || control) return false;
  if (kbo::As<TkboDMPPage>(page) ? !(band || dotMatrix) : dotMatrix) return false;
  if (!IsOnePerPage(cls)) return true;
  return std::none_of(run.OnePerPage.cbegin(), run.OnePerPage.cend(),
                      [&cls](const kbo::ClassInfo* held) { return held->InheritsFrom(cls); });
}

namespace {

// A length as the inspector writes it (a whole number, else two decimals),
// but never 0 for a value that is not.
QString ShownLength(double value) {
  if (!std::isfinite(value) || value == std::trunc(value)) return QString::number(value, 'f', 0);
  return QString::number(value, std::fabs(value) < 0.005 ? 'g' : 'f', 2);
}

}  // namespace

bool TkboClipboard::HoldLengths(TkboComponent* c, const PastedElement& element) {
  const QString name = element.Name.isEmpty() ? c->ClassName() : element.Name;
  std::optional<double> held[std::size(Lengths)];
  for (size_t i = 0; i < std::size(Lengths); ++i) {
    const Length& length = Lengths[i];
    const double value = (c->*length.Get)();
    const QString text = element.LengthText(i);
    const bool number = !element.LengthTexts[i] || kboIsValidFloat(text);
    held[i] = number ? kboHeldLength(value, kboIsObjectSize(QLatin1String(length.Name), c)) : std::nullopt;
    if (!held[i]) {
      FNotes.push_back({number ? TkboPasteNote::OutOfRange : TkboPasteNote::NoNumber, name, i, value, text});
      return false;
    }
  }
  // The reader has held the attributes' numbers to the bound already: a
  // value there was held.
  for (size_t i = 0; i < std::size(Lengths); ++i) {
    if (std::fabs(*held[i]) < kboMaxAttrNumber) continue;
    if (*held[i] != (c->*Lengths[i].Get)()) (c->*Lengths[i].Set)(*held[i]);
    FNotes.push_back({TkboPasteNote::Held, name, i, *held[i], QString()});
  }
  return true;
}

QStringList TkboClipboard::PasteNotes(TkboDesignerUnits units) const {
  static const char* const unitNames[] = {"cm", "in", "px", "characters"};
  constexpr qsizetype shownText = 24;
  QStringList notes;
  for (const TkboPasteNote& note : FNotes) {
    const Length& length = Lengths[note.Length];
    const QString value =
        QStringLiteral("%1 %2").arg(ShownLength(note.Value / kboPixelsPerUnit(units, length.Horizontal)),
                                    QLatin1String(unitNames[units]));
    const QString prop = QLatin1String(length.Name);
    switch (note.Kind) {
      case TkboPasteNote::NoNumber:
        // What the text held, cut short: it may be anything.
        notes << QStringLiteral("%1 was not pasted: its %2 \"%3\" is no number.")
                     .arg(note.Object, prop,
                          note.Text.size() > shownText ? note.Text.left(shownText) + QStringLiteral("...")
                                                       : note.Text);
        break;
      case TkboPasteNote::OutOfRange:
        notes << QStringLiteral("%1 was not pasted: its %2 of %3 is out of range.")
                     .arg(note.Object, prop, value);
        break;
      case TkboPasteNote::Held:
        notes << QStringLiteral("%1: its %2 was held to %3.").arg(note.Object, prop, value);
        break;
      case TkboPasteNote::Picture:
        notes << QStringLiteral("%1 was pasted without its picture: %2").arg(note.Object, note.Text);
        break;
      case TkboPasteNote::NoPage:
        notes << QStringLiteral("%1 was pasted without a page: double-click it to give it a new one.")
                     .arg(note.Object);
        break;
    }
  }
  return notes;
}

void TkboClipboard::Place(TkboComponent* c, const BandCover& bands) {
  // The latest pasted band that holds the object's top takes it.
  if (TkboBand* band = kbo::As<TkboBand>(c) ? nullptr : bands.At(c->Top())) {
    c->SetParent(band);
    c->SetLeft(c->Left() - band->Left());
    c->SetTop(c->Top() - band->Top());
    return;
  }
  c->SetParent(FDesigner->Page());
}

// A kept name must be an identifier that no other object of the report
// holds, in its tree or among its owned components.
void TkboClipboard::GiveName(TkboComponent* c, const QString& keptName, PasteRun& run) {
  TkboReport* report = FDesigner->Report();
  const auto free = [&](const TComponent* other) { return !other || other == c; };
  if (IsValidIdent(keptName) && free(report->FindObject(keptName)) && free(report->FindComponent(keptName))) {
    c->SetName(keptName);
    return;
  }
  int& from = run.FreshFrom[c->BaseName()];
  from = c->CreateUniqueName(std::max(from, 1)) + 1;
}
