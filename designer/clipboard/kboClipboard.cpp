#include "designer/clipboard/kboClipboard.h"

#include <algorithm>

#include "designer/undo/kboSnapshot.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboRegistries.h"
#include "model/data/kboDataSet.h"
#include "model/objects/kboPictureView.h"
#include "model/report/kboBand.h"
#include "model/report/kboBandKinds.h"
#include "model/report/kboPage.h"
#include "model/report/kboReport.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLAttributes.h"
#include "model/xml/kboXMLSerializer.h"
#include "pages/dotmatrix/kboDMPClass.h"
#include "pages/prepared/kboPictureCache.h"
#include "platform/io/kboStreams.h"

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

// The attribute text without its Name attribute, and that name.
QByteArray WithoutName(const QByteArray& attrs, QString& name) {
  QByteArray rest;
  TkboXMLAttrCursor cursor(attrs);
  TkboXMLAttr attr;
  while (cursor.Next(attr)) {
    if (attr.Name.compare("Name", Qt::CaseInsensitive) == 0) {
      name = QString::fromUtf8(kboXMLToStr(attr.Value.toByteArray()));
      continue;
    }
    const qsizetype end = std::min(attr.ValueEnd + 1, attrs.size());
    rest += ' ';
    rest += QByteArrayView(attrs).sliced(attr.NameStart, end - attr.NameStart);
  }
  return rest;
}

}  // namespace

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
  const QList<TkboComponent*>& selected = FDesigner->SelectedObjects();
  double minLeft = NoMinimum, minTop = NoMinimum;
  for (TkboComponent* c : selected) {
    minLeft = std::min(minLeft, c->AbsLeft());
    minTop = std::min(minTop, c->AbsTop());
  }
  QByteArray text = Marker().toUtf8() + "\n\r";
  for (TkboComponent* c : FDesigner->Page()->AllObjects()) {
    if (!selected.contains(c)) continue;
    text += ObjectElement(c, minLeft, minTop);
    // A band alone brings its children.
    const QList<TkboComponent*>& children = c->Objects();
    if (kbo::As<TkboBand>(c) && std::none_of(children.begin(), children.end(),
                                             [&](TkboComponent* child) { return selected.contains(child); }))
      for (TkboComponent* child : children) text += ObjectElement(child, minLeft, minTop);
  }
  FText->SetText(QString::fromUtf8(text));
}

QByteArray TkboClipboard::ObjectElement(TkboComponent* c, double minLeft, double minTop) const {
  kbo::Owned<TkboComponent> copy(kbo::As<TkboComponent>(c->ClassType().Create(FDesigner->Page())));
  {
    const TkboPictureIndexScope byIndex(kboPictureViewsOf(c));
    copy->Assign(c);
  }
  // Both positions from absolute ones, so that an object inside an offset
  // parent keeps its place against the others.
  copy->SetLeft(c->AbsLeft() - minLeft);
  copy->SetTop(c->AbsTop() - minTop);
  const TkboPictureIndexScope byIndex(kboPictureViewsOf(copy.get()));
  TkboXMLSerializer serializer(nullptr);
  serializer.SetOwner(copy->Report());
  return '<' + c->ClassName().toUtf8() + " Name=\"" + kboStrToXML(c->Name().toUtf8()) + '"' +
         serializer.ObjToXML(copy.get()) + "/>";
}

bool TkboClipboard::PasteAvailable() const {
  try {
    return FText->Text().startsWith(Marker());
  } catch (const Exception&) {
    return false;
  }
}

void TkboClipboard::Paste() {
  FDesigner->SelectedObjects().clear();
  const QString text = FText->Text();
  if (text.startsWith(Marker())) {
    // The elements follow the marker's line.
    const QByteArray bytes = text.toUtf8();
    const qsizetype lineEnd = bytes.indexOf('\n');
    TMemoryStream stream(lineEnd < 0 ? QByteArray() : bytes.mid(lineEnd + 1));
    QList<TkboBand*> bands;
    while (stream.Position() < stream.GetSize()) {
      const int64_t start = stream.Position();
      TkboXMLItem item;
      try {
        TkboXMLReader reader(stream);
        reader.ReadRootItem(&item, true);
        if (reader.CutShort()) break;
      } catch (const Exception&) {
        break;
      }
      if (item.Name().isEmpty() || stream.Position() <= start) break;
      if (!PasteElement(item.Name(), item.Text(), bands)) break;
    }
  }
  if (FDesigner->SelectedObjects().isEmpty()) FDesigner->SelectedObjects() << FDesigner->Page();
}

bool TkboClipboard::PasteElement(const QByteArray& name, const QByteArray& attrs, QList<TkboBand*>& bands) {
  const kbo::ClassInfo* cls = kbo::GetClassUtf8(name);
  if (!cls || !cls->InheritsFrom(TkboComponent::StaticClassInfo())) return false;
  // Checked before anything is made: the page takes the object or it is
  // passed over.
  if (!PageAccepts(*cls)) return true;
  QString keptName;
  const QByteArray rest = WithoutName(attrs, keptName);
  TkboComponent* c = nullptr;
  try {
    TkboXMLSerializer serializer(nullptr);
    c = serializer.ReadComponentStr(FDesigner->Report(), cls->Name().toUtf8() + rest);
  } catch (const Exception&) {
    return false;
  }
  if (!c) return false;
  if (auto* view = kbo::As<TkboPictureView>(c); view && FPictureCache) FPictureCache->GetPicture(view);
  Place(c, bands);
  if (auto* band = kbo::As<TkboBand>(c)) bands << band;
  GiveName(c, keptName);
  c->SetGroupIndex(0);
  FDesigner->Objects() << c;
  if (c->Parent() == FDesigner->Page()) FDesigner->SelectedObjects() << c;
  c->AfterPaste();
  return true;
}

bool TkboClipboard::PageAccepts(const kbo::ClassInfo& cls) const {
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
  const QList<TkboComponent*>& children = page->Objects();
  return std::none_of(children.begin(), children.end(),
                      [&cls](TkboComponent* child) { return child->InheritsFrom(cls); });
}

void TkboClipboard::Place(TkboComponent* c, const QList<TkboBand*>& bands) {
  if (!kbo::As<TkboBand>(c)) {
    // The latest pasted band that holds the object's top takes it.
    for (auto it = bands.crbegin(); it != bands.crend(); ++it) {
      TkboBand* band = *it;
      if (band->Top() <= c->Top() && c->Top() < band->Top() + band->Height()) {
        c->SetParent(band);
        c->SetLeft(c->Left() - band->Left());
        c->SetTop(c->Top() - band->Top());
        return;
      }
    }
  }
  c->SetParent(FDesigner->Page());
}

void TkboClipboard::GiveName(TkboComponent* c, const QString& keptName) {
  TkboReport* report = FDesigner->Report();
  const TComponent* other =
      FDesigner->IsPreviewDesigner() ? report->FindObject(keptName) : report->FindComponent(keptName);
  if (keptName.isEmpty() || (other && other != c))
    c->CreateUniqueName();
  else
    c->SetName(keptName);
}
