#include "model/xml/kboXMLSerializer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "model/kernel/kboComponent.h"
#include "model/kernel/kboDiffText.h"
#include "model/util/kboRes.h"
#include "model/util/kboUtils.h"
#include "model/xml/kboXML.h"
#include "model/xml/kboXMLAttributes.h"
#include "model/xml/kboXMLInternal.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboScopeGuard.h"
#include "platform/values/kboMath.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboVariant.h"

namespace {

QByteArray Escaped(const QString& s) { return kboStrToXML(s.toUtf8()); }
// The view's bytes are only read while the text is made.
QString Decoded(QByteArrayView v) {
  return QString::fromUtf8(kboXMLToStr(QByteArray::fromRawData(v.data(), v.size())));
}

// Appends the pieces at the end in one step, the room growing by doubling
// (QByteArray's own append goes through its general insertion).
void Put(QByteArray& out, std::initializer_list<QByteArrayView> pieces) {
  qsizetype n = 0;
  for (QByteArrayView piece : pieces) n += piece.size();
  const qsizetype size = out.size();
  if (out.capacity() - size < n) out.reserve(std::max(2 * out.capacity(), size + n + 64));
  out.resize(size + n);
  char* to = out.data() + size;
  for (QByteArrayView piece : pieces) {
    if (piece.isEmpty()) continue;
    std::memcpy(to, piece.data(), size_t(piece.size()));
    to += piece.size();
  }
}

// One attribute: ' PrefixName="value"'.
void PutAttr(QByteArray& out, QByteArrayView prefix, QByteArrayView name, QByteArrayView value) {
  Put(out, {" ", prefix, name, "=\"", value, "\""});
}

// The decimal integer texts ("-12", "007"), read without a detour through
// text: false for anything else (blanks, "+", "$", too many digits), which
// takes the ordinary conversion.
bool ReadDecimal(QByteArrayView v, int64_t& value) {
  const qsizetype from = !v.isEmpty() && v[0] == '-' ? 1 : 0;
  if (v.size() - from < 1 || v.size() - from > 18) return false;
  int64_t r = 0;
  for (qsizetype i = from; i < v.size(); ++i) {
    if (v[i] < '0' || v[i] > '9') return false;
    r = r * 10 + (v[i] - '0');
  }
  value = from ? -r : r;
  return true;
}

void AssignBytes(QByteArray& to, QByteArrayView bytes) {
  to.resize(bytes.size());
  if (!bytes.isEmpty()) std::memcpy(to.data(), bytes.data(), size_t(bytes.size()));
}

// How deep owned objects nest (a report's options, a frame's lines) at most.
constexpr int kboMaxOwnedDepth = 8;

bool IsComponentClass(const kbo::PropInfo& p) {
  const kbo::ClassInfo* c = p.PropClass();
  return c && c->InheritsFrom(TComponent::StaticClassInfo());
}

bool IsStringsClass(const kbo::PropInfo& p) {
  const kbo::ClassInfo* c = p.PropClass();
  return c && c->InheritsFrom(TStrings::StaticClassInfo());
}

bool IsWideStringsClass(const kbo::PropInfo& p) {
  const kbo::ClassInfo* c = p.PropClass();
  return c && c->InheritsFrom(TWideStrings::StaticClassInfo());
}

// Where the difference text starts in a compact text: a difference text
// begins with its own blank and is joined to the text before it with another
// (AllDiff, and the source object's text followed by a page object's), so
// the first two blanks outside a value mark it. -1 when there is none.
qsizetype DiffTextStart(QByteArrayView text) {
  bool inValue = false;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) == '"') inValue = !inValue;
    if (!inValue && text.at(i) == ' ' && text.at(i + 1) == ' ') return i;
  }
  return -1;
}

// The same property of the ancestor, when the ancestor has one of that kind.
const kbo::PropInfo* AncestorProp(TPersistent* ancestor, const kbo::PropInfo& prop) {
  if (!ancestor) return nullptr;
  const kbo::PropInfo* ap = ancestor->ClassType().FindProperty(prop.Name);
  return ap && ap->Kind == prop.Kind ? ap : nullptr;
}

}  // namespace

void TkboXMLSerializer::AppendAttr(QByteArray& out, const QByteArray& prefix, const QString& name,
                                   const QByteArray& value) {
  PutAttr(out, prefix, name.toUtf8(), value);
}

void TkboXMLSerializer::ListTextFromXML(TStrings& list, const QByteArray& value) {
  // The line end removed after the last line is put back, so that a last
  // line that is empty stays ("a&#10;" is two lines). Only a text that ends
  // in a line feed needs it: after anything else (a carriage return too) a
  // line end adds no line, and a one-line text then becomes the line itself.
  QString text = Decoded(value);
  if (text.endsWith(u'\n')) text.append(u'\n');
  list.SetText(text);
}

QByteArray TkboXMLSerializer::ListTextToXML(const TStrings& list) {
  QString text = list.Text();
  if (text.endsWith(QLatin1String("\r\n")))
    text.chop(2);
  else if (text.endsWith(u'\n'))
    text.chop(1);
  return Escaped(text);
}

TkboXMLSerializer::TkboXMLSerializer(TStream* stream)
    : FStream(stream), FNameTexts(std::make_unique<TkboNameCache<QString, 64>>()) {
  FErrors.SetSorted(true);
  FErrors.SetDuplicates(dupIgnore);
}

TkboXMLSerializer::~TkboXMLSerializer() = default;

void TkboXMLSerializer::AddError(const QString& message) { FErrors.Add(message); }

QByteArray TkboXMLSerializer::ObjToXML(TPersistent* obj, const QByteArray& prefix, TPersistent* ancestor) {
  QByteArray out;
  WriteObject(out, obj, prefix, ancestor);
  out.squeeze();  // callers keep such texts: no room to spare
  return out;
}

void TkboXMLSerializer::WriteObject(QByteArray& out, TPersistent* obj, const QByteArray& prefix,
                                    TPersistent* ancestor) {
  if (!obj) return;
  auto* comp = kbo::As<TkboComponent>(obj);
  if (comp && !ancestor && OnGetAncestor) OnGetAncestor(comp->Name(), ancestor);
  auto* ancComp = kbo::As<TkboComponent>(ancestor);
  // The flags tell collections written through the hook to store attribute
  // texts; they are cleared again whatever happens.
  for (TkboComponent* c : {comp, ancComp})
    if (c) c->SetIsSerializing(true);
  const kbo::ScopeGuard serializing([comp, ancComp] {
    for (TkboComponent* c : {comp, ancComp})
      if (c) c->SetIsSerializing(false);
  });
  // Values are compared with an ancestor of the very same class only: another
  // class's properties mean other things.
  if (ancestor && &ancestor->ClassType() != &obj->ClassType()) {
    ancestor = nullptr;
    ancComp = nullptr;
  }
  // The ancestor's own values are written, so that reading them back reverts
  // the object to its inherited state: all of them, defaults, empty texts and
  // unset references included, since the object may hold other values there.
  const bool wasReverting = FReverting;
  const kbo::ScopeGuard revertDone([&] { FReverting = wasReverting; });
  if (AncestorOnly && ancComp) {
    obj = ancestor;
    ancestor = nullptr;
    FReverting = true;
  }

  for (const kbo::PropPtr& p : obj->ClassType().Properties())
    if (p->IsStored(obj)) WriteProperty(out, obj, *p, prefix, ancestor);

  if (auto* written = kbo::As<TkboComponent>(obj))
    written->WriteAttributes(out, prefix, kbo::As<TkboComponent>(ancestor));
  const QByteArray propData = WritePropData(obj, ancestor);
  if (!propData.isEmpty()) PutAttr(out, prefix, "PropData", propData);
}

void TkboXMLSerializer::WriteProperty(QByteArray& out, TPersistent* obj, const kbo::PropInfo& prop,
                                      const QByteArray& prefix, TPersistent* ancestor) {
  const kbo::PropInfo* ap = AncestorProp(ancestor, prop);
  // A value equal to its default is written only when defaults are, when
  // an ancestor's values are reverted to, or inside an object written whole;
  // an empty value never.
  const bool allValues = SerializeDefaultValues || FReverting || FWritingWhole;
  auto put = [&](QByteArrayView value) {
    if (!value.isEmpty()) PutAttr(out, prefix, prop.Utf8Name, value);
  };
  switch (prop.Kind) {
    case kbo::TypeKind::Integer:
    case kbo::TypeKind::Char:
    case kbo::TypeKind::Set:
    case kbo::TypeKind::Boolean:
    case kbo::TypeKind::Int64:
    case kbo::TypeKind::Enumeration: {
      const int64_t v = prop.GetOrd(obj);
      const std::optional<int64_t> def = ap ? std::optional<int64_t>(ap->GetOrd(ancestor)) : prop.Default;
      if (def && *def == v && !allValues) break;
      if (prop.Kind == kbo::TypeKind::Enumeration) {
        put(prop.Enum->Utf8NameOf(int(v)));
      } else {
        char text[24];
        put(QByteArrayView(text, std::to_chars(text, text + sizeof text, v).ptr - text));
      }
      break;
    }
    case kbo::TypeKind::Float: {
      const double v = prop.GetFloat(obj);
      if (ap && std::fabs(v - ap->GetFloat(ancestor)) < 1e-6 && !allValues) break;
      char text[32];
      put(QByteArrayView(text, FloatToText(text, v)));
      break;
    }
    case kbo::TypeKind::String: {
      const QString v = prop.GetStr(obj);
      const bool isDefault = ap ? v == ap->GetStr(ancestor) : v.isEmpty() && prop.EmptyIsDefault;
      // A text cleared against a non-empty inherited or new one is written
      // empty, so that it does not reload as that one.
      if (v.isEmpty() && (!isDefault || FReverting))
        PutAttr(out, prefix, prop.Utf8Name, {});
      else if (!isDefault || allValues)
        put(Escaped(v));
      break;
    }
    case kbo::TypeKind::Variant: {
      const Variant v = prop.GetVar(obj);
      if (ap && VarSameValue(v, ap->GetVar(ancestor)) && !allValues) break;
      put(Escaped(VarToStr(v)));
      break;
    }
    case kbo::TypeKind::Class: {
      TObject* value = prop.GetObj(obj);
      TObject* ancValue = ap ? ap->GetObj(ancestor) : nullptr;
      if (IsComponentClass(prop)) {
        auto* c = static_cast<TComponent*>(value);
        auto* a = static_cast<TComponent*>(ancValue);
        if (ap) {
          if ((!c && !a) || (c && a && c->Name().compare(a->Name(), Qt::CaseInsensitive) == 0)) break;
          put(c ? kboGetFullName(FOwner, c).toUtf8() : QByteArray("nil"));
        } else if (c || FReverting) {
          put(c ? kboGetFullName(FOwner, c).toUtf8() : QByteArray("nil"));
        }
      } else if (IsWideStringsClass(prop)) {
        // Never written: the owner writes its lines itself.
      } else if (IsStringsClass(prop)) {
        auto* list = kbo::As<TStrings>(value);
        if (!list) break;
        auto* anc = kbo::As<TStrings>(ancValue);
        const bool isDefault = anc && !AncestorOnly && anc->Text() == list->Text();
        if (!isDefault || SerializeDefaultValues)
          PutAttr(out, prefix, prop.Utf8Name + ".Text", ListTextToXML(*list));
      } else if (auto* sub = kbo::As<TPersistent>(value)) {
        // Read over another object's values, it reads back only whole.
        const bool wasWhole = std::exchange(FWritingWhole, FWritingWhole || (prop.WrittenWhole && !ancValue));
        const kbo::ScopeGuard wholeDone([&] { FWritingWhole = wasWhole; });
        WriteObject(out, sub, prefix + prop.Utf8Name + '.', kbo::As<TPersistent>(ancValue));
      }
      break;
    }
    case kbo::TypeKind::Method:
      break;
  }
}

void TkboXMLSerializer::ResetOmittedValues(TPersistent* obj, int depth) {
  const bool isComponent = kbo::As<TComponent>(obj) != nullptr;
  for (const kbo::PropPtr& p : obj->ClassType().Properties()) {
    // Never stored: a state of the running program that no read brings back.
    if ((!p->StoredFn && !p->StoredFlag) || (isComponent && p->Name == QLatin1String("Name"))) continue;
    switch (p->Kind) {
      case kbo::TypeKind::Integer:
      case kbo::TypeKind::Char:
      case kbo::TypeKind::Set:
      case kbo::TypeKind::Boolean:
      case kbo::TypeKind::Int64:
      case kbo::TypeKind::Enumeration:
        if (p->Default && p->SetOrd) p->SetOrd(obj, *p->Default);
        break;
      case kbo::TypeKind::String:
        if (p->SetStr) p->SetStr(obj, QString());
        break;
      case kbo::TypeKind::Class:
        // Owned objects only: references and lists are written whole.
        if (IsComponentClass(*p) || IsStringsClass(*p) || depth >= kboMaxOwnedDepth) break;
        if (auto* sub = kbo::As<TPersistent>(p->GetObj(obj))) ResetOmittedValues(sub, depth + 1);
        break;
      default:
        break;
    }
  }
}

QString TkboXMLSerializer::WhereIs(TPersistent* obj) {
  // As a user finds it in the file: the object's name, its class when it
  // has none.
  auto* comp = kbo::As<TkboComponent>(obj);
  return comp && !comp->Name().isEmpty() ? comp->Name() : obj->ClassName();
}

void TkboXMLSerializer::XMLToObj(QByteArrayView text, TPersistent* obj) {
  TkboXMLAttrCursor cursor(text);
  TkboXMLAttr attr;
  TkboAttrBuffers buffers;  // one pair of buffers for all attributes of the text
  auto* comp = kbo::As<TkboComponent>(obj);
  // Named only while its attributes are applied (a nested read names its
  // own, then this one again).
  const kbo::ScopeGuard named([this, outer = FAttributeObject] { FAttributeObject = outer; });
  while (cursor.Next(attr)) {
    FAttributeObject = obj;
    try {
      ApplyAttribute(obj, comp, attr.Name, attr.Value, buffers);
    } catch (const Exception& e) {
      const QString error =
          WhereIs(obj) + u'.' + QString::fromUtf8(attr.Name) + QStringLiteral(": ") + e.Message();
      if (RefuseUnreadValues) throw EConvertError(error);
      if (OnValueError)
        OnValueError(obj, attr.Name, Decoded(attr.Value));
      else
        AddError(error);
    }
  }
}

void TkboXMLSerializer::ApplyAttribute(TPersistent* obj, TkboComponent* comp, QByteArrayView name,
                                       QByteArrayView value, TkboAttrBuffers& buffers) {
  // Follow a dotted path through published object properties.
  QByteArrayView rest = name;
  while (const void* found = std::memchr(rest.data(), '.', size_t(rest.size()))) {
    const qsizetype dot = static_cast<const char*>(found) - rest.data();
    const kbo::PropInfo* p = obj->ClassType().FindPropertyUtf8(rest.first(dot));
    if (!p) break;  // the rest stays one name, which matches nothing
    if (p->Kind != kbo::TypeKind::Class) return;
    auto* sub = kbo::As<TPersistent>(p->GetObj(obj));
    if (!sub) return;
    obj = sub;
    comp = kbo::As<TkboComponent>(sub);
    rest = rest.sliced(dot + 1);
  }

  // Attributes a class reads itself (short names, texts) come first.
  if (comp) {
    buffers.Name = FNameTexts->Get(rest, [](const QByteArray& bytes) { return QString::fromUtf8(bytes); });
    AssignBytes(buffers.Value, value);
    if (comp->ReadAttribute(buffers.Name, buffers.Value)) return;
  }
  if (rest == "Text")
    if (auto* list = kbo::As<TStrings>(obj)) return ListTextFromXML(*list, value.toByteArray());
  if (rest == "PropData") return ReadPropData(obj, value.toByteArray());
  if (FReadingDiffText && rest == "Style")
    if (auto* font = kbo::As<TFont>(obj))
      return font->SetStyle(kbo::FontStyleFromDiff(StrToInt64(QString::fromUtf8(value))));

  const kbo::PropInfo* p = obj->ClassType().FindPropertyUtf8(rest);
  if (p && p->IsWritable()) SetPropertyValue(obj, *p, value);
}

void TkboXMLSerializer::SetPropertyValue(TPersistent* obj, const kbo::PropInfo& prop, QByteArrayView value) {
  int64_t number = 0;
  switch (prop.Kind) {
    case kbo::TypeKind::Integer:
    case kbo::TypeKind::Char:
    case kbo::TypeKind::Set:
    case kbo::TypeKind::Int64:
      prop.SetOrd(obj, ReadDecimal(value, number) ? number : StrToInt64(QString::fromUtf8(value)));
      break;
    case kbo::TypeKind::Enumeration:
    case kbo::TypeKind::Boolean: {
      if (ReadDecimal(value, number) || TryStrToInt64(QString::fromUtf8(value), number)) {
        // An ordinal no name stands for could be neither written nor read back.
        if (prop.Enum && (number < 0 || number >= prop.Enum->Count()))
          throw EPropertyError(QStringLiteral("Invalid property value"));
        prop.SetOrd(obj, number);
      } else if (prop.Enum) {
        const int ord = prop.Enum->ValueOf(QString::fromUtf8(value));
        if (ord >= 0) prop.SetOrd(obj, ord);
      } else {
        bool b = false;
        if (TryStrToBool(QString::fromUtf8(value), b)) prop.SetOrd(obj, b ? 1 : 0);
      }
      break;
    }
    case kbo::TypeKind::Float:
      prop.SetFloat(obj, kboUtf8ToFloat(value));
      break;
    case kbo::TypeKind::String:
      prop.SetStr(obj, Decoded(value));
      break;
    case kbo::TypeKind::Variant:
      prop.SetVar(obj, Variant(Decoded(value)));
      break;
    case kbo::TypeKind::Class:
      FFixups.append({obj, &prop, QString::fromUtf8(value)});
      break;
    case kbo::TypeKind::Method:
      break;
  }
}

void TkboXMLSerializer::WriteComponent(TkboComponent* c, TkboXMLItem* item, bool saveChildren,
                                       bool selfContained, bool isRoot) {
  item->SetName(c->IsAncestor() && !selfContained ? QByteArray("inherited") : c->ClassName().toUtf8());
  QByteArray text;
  if (!isRoot) Put(text, {"Name=\"", c->Name().toUtf8(), "\""});
  WriteObject(text, c, {}, nullptr);
  item->SetText(text);
  if (HandleNestedProperties && c->ComponentStyle().Contains(csHandlesNestedProperties))
    c->WriteNestedItems(item);
  if (!saveChildren) return;
  for (TkboComponent* child : c->Objects()) WriteComponent(child, item->Add(), true, selfContained, false);
}

void TkboXMLSerializer::WriteRootComponent(TkboComponent* root, bool saveChildren, TkboXMLItem* item,
                                           bool selfContained) {
  if (!FOwner) FOwner = root;
  std::unique_ptr<TkboXMLDocument> doc;
  if (!item) {
    doc = std::make_unique<TkboXMLDocument>();
    doc->SetAutoIndent(true);
    item = doc->Root();
  }
  WriteComponent(root, item, saveChildren, selfContained, true);
  if (doc) {
    if (OnSaveCustomData) OnSaveCustomData(item->Add("KboCustomData"));
    doc->SaveToStream(*FStream);
  }
}

void TkboXMLSerializer::ReadRootComponent(TkboComponent* root, TkboXMLItem* item) {
  if (!FOwner) FOwner = root;
  std::unique_ptr<TkboXMLDocument> doc;
  if (!item) {
    doc = std::make_unique<TkboXMLDocument>();
    doc->LoadFromStream(*FStream);
    item = doc->Root();
  }
  QList<TkboComponent*> read;
  {
    // Nothing read stays marked as loading, whatever the read does.
    const kbo::ScopeGuard loading([&read] {
      for (TkboComponent* c : read) c->SetIsLoading(false);
    });
    ReadComponent(item, nullptr, root, read);
    FixupReferences();
  }
  for (TkboComponent* c : read)
    if (c->LoadedAfterReading()) c->Loaded();
}

void TkboXMLSerializer::ReadComponent(TkboXMLItem* item, TkboComponent* parent, TkboComponent* root,
                                      QList<TkboComponent*>& read) {
  const QByteArray& elementName = item->Name();
  if (elementName.compare("KboCustomData", Qt::CaseInsensitive) == 0) {
    if (OnGetCustomData) OnGetCustomData(item);
    return;
  }
  const bool isInherited = elementName.compare("inherited", Qt::CaseInsensitive) == 0;
  const kbo::ClassInfo* cls = nullptr;
  if (!isInherited) {
    // Siblings mostly share their class: the last one found is tried first.
    if (elementName != FLastClassName) {
      FLastClassName = elementName;
      FLastClass = kbo::GetClassUtf8(elementName);
    }
    cls = FLastClass;
    if (!cls || !cls->InheritsFrom(TkboComponent::StaticClassInfo())) {
      AddError(kboResources().Get(QStringLiteral("xrCantFindClass")) + u' ' + QString::fromUtf8(elementName));
      return;
    }
  }

  TkboComponent* c = nullptr;
  if (!parent) {
    c = root;
  } else {
    TkboXMLAttr nameAttr;
    const QString name = kboFindXMLAttr(item->Text(), "Name", nameAttr) ? Decoded(nameAttr.Value) : QString();
    c = FOwner ? kbo::As<TkboComponent>(FOwner->FindComponent(name)) : nullptr;
    if (!c) {
      if (isInherited) return;
      c = kbo::As<TkboComponent>(cls->Create(parent));
      if (!c) return;
    }
  }
  c->SetIsLoading(true);
  XMLToObj(item->Text(), c);
  read.append(c);

  const bool nested = HandleNestedProperties && c->ComponentStyle().Contains(csHandlesNestedProperties);
  for (int i = 0; i < item->Count(); ++i) {
    TkboXMLItem* child = item->Items(i);
    if (nested && c->ReadNestedItem(child, *this)) continue;
    ReadComponent(child, c, root, read);
  }
}

QByteArray TkboXMLSerializer::WriteComponentStr(TkboComponent* component) {
  QByteArray text = component->ClassName().toUtf8();
  WriteObject(text, component, {}, nullptr);
  text.squeeze();  // prepared pages keep one such text per object
  return text;
}

TkboComponent* TkboXMLSerializer::ReadComponentStr(TComponent* owner, const QByteArray& text,
                                                   bool dontFixup) {
  FOwner = owner;
  // Read in place: an object of a prepared page is built from its text.
  const QByteArrayView all(text);
  if (all.trimmed().isEmpty()) return nullptr;
  const qsizetype blank = all.indexOf(' ');
  const QByteArrayView className = blank < 0 ? all : all.first(blank);
  const QByteArrayView attrs = blank < 0 ? QByteArrayView() : all.sliced(blank + 1);
  const kbo::ClassInfo* cls = kbo::GetClassUtf8(className);
  kbo::Owned<TObject> obj(cls ? cls->Create(owner) : nullptr);
  auto* c = kbo::As<TkboComponent>(obj.get());
  if (!c) throw EClassNotFound(QStringLiteral("Class %1 not found").arg(QString::fromUtf8(className)));
  {
    c->SetIsLoading(true);
    const kbo::ScopeGuard loading([c] { c->SetIsLoading(false); });
    const qsizetype diffStart = DiffTextStart(attrs);
    XMLToObj(diffStart < 0 ? attrs : attrs.first(diffStart), c);
    if (diffStart >= 0) {
      FReadingDiffText = true;
      const kbo::ScopeGuard diffDone([this] { FReadingDiffText = false; });
      XMLToObj(attrs.sliced(diffStart), c);
    }
    if (dontFixup)
      ClearFixups();
    else
      FixupReferences();
  }
  if (c->LoadedAfterReading()) c->Loaded();
  // Read whole, it is the owner's; a failure on the way freed it again.
  obj.release();
  return c;
}

void TkboXMLSerializer::WriteComponentToStream(TkboComponent* component) {
  FStream->WriteBuffer("<" + WriteComponentStr(component) + "/>");
}

TkboComponent* TkboXMLSerializer::ReadComponentFromStream(TComponent* owner) {
  TkboXMLItem item;
  TkboXMLReader reader(*FStream);
  reader.ReadRootItem(&item, true);
  return ReadComponentStr(owner, item.Name() + ' ' + item.Text());
}

void TkboXMLSerializer::ReadPersistentStr(TComponent* root, TPersistent* obj, const QByteArray& text) {
  if (!FOwner) FOwner = root;
  XMLToObj(text, obj);
  FixupReferences();
}

void TkboXMLSerializer::FixupReferences() {
  for (const TkboFixupItem& f : FFixups) {
    if (!IsComponentClass(*f.PropInfo)) continue;
    if (f.Value == QLatin1String("nil")) {
      f.PropInfo->SetObj(f.Obj, nullptr);
      continue;
    }
    TComponent* found = nullptr;
    if (auto* owner = kbo::As<TkboComponent>(FOwner)) found = owner->FindObject(f.Value);
    if (!found) found = kboFindComponent(FOwner, f.Value);
    if (!found || !found->InheritsFrom(*f.PropInfo->PropClass())) continue;
    // A writer may refuse the reference (a cycle of child bands): an error
    // of the file, as a bad value is; the other references are still made.
    try {
      f.PropInfo->SetObj(f.Obj, found);
    } catch (const Exception& e) {
      AddError(e.Message());
    }
  }
  FFixups.clear();
  if (FPropDataReader) FPropDataReader->FixupReferences();
}

void TkboXMLSerializer::ClearFixups() {
  FFixups.clear();
  if (FPropDataReader) FPropDataReader->EndReferences();
}

void TkboXMLSerializer::CopyFixups(QList<TkboFixupItem>* list) const {
  if (list) list->append(FFixups);
}
