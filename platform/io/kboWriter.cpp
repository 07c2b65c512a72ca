/*
 * Writes objects as binary property records, mostly a name followed by a tag byte and a value
 * whose numbers are little-endian. WriteProperties goes through an instance's properties and then
 * its define-properties hook; WriteProperty leaves out values that match the ancestor's or the
 * default. Sub-objects lead back into WriteProperties through WriteObjectProperty, with a longer
 * name prefix and their own ancestor. That prefix and the ancestor are state shared by the whole
 * recursion, so NestedScope must put them back after each level.
 */
#include "platform/io/kboWriter.h"

#include <bit>
#include <cmath>
#include <limits>

#include "platform/io/kboExtended.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboCollections.h"

// Restores the name prefix and the ancestor when a nested object is done.
struct TWriter::NestedScope {
  explicit NestedScope(TWriter& writer)
      : Writer(writer), SavedPath(writer.FPropPath), SavedAncestor(writer.Ancestor()) {}
  // Running in the destructor, this restores the state also when writing the nested object throws.
  ~NestedScope() {
    Writer.FPropPath = SavedPath;
    Writer.SetAncestor(SavedAncestor);
  }
  TWriter& Writer;
  QString SavedPath;
  TPersistent* SavedAncestor;
};

namespace {

// The name of a member; a value without one can't be written so that it
// reads back.
QString MemberName(const kbo::EnumInfo& enumType, int64_t ordinal) {
  // The range is checked before the narrowing to int: 4294967296 would otherwise turn into 0 and
  // get the name of another member.
  const QString name =
      ordinal >= 0 && ordinal <= std::numeric_limits<int>::max() ? enumType.NameOf(int(ordinal)) : QString();
  if (name.isEmpty())
    throw EWriteError(QStringLiteral("%1 has no value with ordinal %2").arg(enumType.Name()).arg(ordinal));
  return name;
}

}  // namespace

// The name goes out only when a value will follow; a name alone would make the reader take the
// next record's bytes for the value.
void TWriter::DefineProperty(const QString& name, ReaderProc, WriterProc writeData, bool hasData) {
  if (!hasData || !writeData) return;
  BeginProperty(name);
  writeData(*this);
}

void TWriter::DefineBinaryProperty(const QString& name, StreamProc, StreamProc writeData, bool hasData) {
  if (!hasData || !writeData) return;
  BeginProperty(name);
  WriteBinary(writeData);
}

void TWriter::WriteValue(TValueType value) {
  const uint8_t b = value;
  WriteBytes(&b, 1);
}

void TWriter::WriteBytes(const void* data, int64_t count) { FStream.WriteBuffer(data, count); }

// Writes the low byte first whatever the machine's own order: 0x1234 in 2 bytes goes out as 34 12.
// Size may be at most 8, the length of the buffer.
void TWriter::WriteLE(uint64_t value, int size) {
  uint8_t bytes[8];
  for (int i = 0; i < size; ++i) bytes[i] = uint8_t(value >> (8 * i));
  WriteBytes(bytes, size);
}

void TWriter::WriteLength(int64_t length) {
  if (length > std::numeric_limits<int32_t>::max())
    throw EWriteError(QStringLiteral("Value of %1 bytes is too long to write").arg(length));
  WriteLE(uint64_t(length), 4);
}

void TWriter::WriteSignature() { WriteBytes("TPF0", 4); }

void TWriter::WriteComponentHeader(const QString& className, const QString& name) {
  WriteStr(className);
  WriteStr(name);
}

// The limit counts UTF-8 bytes, not characters: 128 letters of two bytes each make 256 and are
// refused. An empty name is a single zero byte, which WriteSet uses as its end mark.
void TWriter::WriteStr(const QString& value) {
  const QByteArray bytes = value.toUtf8();
  // The runtime cuts longer names, which then read back as another name.
  if (bytes.size() > 255) throw EWriteError(QStringLiteral("Name too long to write: %1").arg(value));
  WriteLE(uint64_t(bytes.size()), 1);
  WriteBytes(bytes.constData(), bytes.size());
}

// Picks the smallest signed form that holds the value: 127 takes one byte after the tag, 128 takes
// two. Cutting a negative number to that width keeps its two's complement form, so -1 goes out as
// FF.
void TWriter::WriteInteger(int64_t value) {
  if (value >= INT8_MIN && value <= INT8_MAX) {
    WriteValue(vaInt8);
    WriteLE(uint64_t(value), 1);
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    WriteValue(vaInt16);
    WriteLE(uint64_t(value), 2);
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    WriteValue(vaInt32);
    WriteLE(uint64_t(value), 4);
  } else {
    WriteValue(vaInt64);
    WriteLE(uint64_t(value), 8);
  }
}

void TWriter::WriteFloat(double value) {
  WriteValue(vaExtended);
  const kbo::Extended80 bytes = kbo::DoubleToExtended(value);
  WriteBytes(bytes.data(), int64_t(bytes.size()));
}

void TWriter::WriteSingle(float value) {
  WriteValue(vaSingle);
  // Stores the bits of the float, not its value converted to an integer: 1.0 goes out as 00 00 80
  // 3F.
  WriteLE(std::bit_cast<uint32_t>(value), 4);
}

void TWriter::WriteCurrency(Currency value) {
  WriteValue(vaCurrency);
  WriteLE(uint64_t(value.Scaled), 8);
}

void TWriter::WriteDate(double value) {
  WriteValue(vaDate);
  WriteLE(std::bit_cast<uint64_t>(value), 8);
}

void TWriter::WriteString(const QString& value) {
  const QByteArray bytes = value.toUtf8();
  // The short form has a one-byte length, so 255 UTF-8 bytes still fit and 256 need the long form
  // with a four-byte length.
  if (bytes.size() <= 255) {
    WriteValue(vaString);
    WriteLE(uint64_t(bytes.size()), 1);
  } else {
    WriteValue(vaLString);
    WriteLength(bytes.size());
  }
  WriteBytes(bytes.constData(), bytes.size());
}

void TWriter::WriteUtf16(TValueType type, const QString& value) {
  WriteValue(type);
  // The length counts UTF-16 units, not bytes: "AB" has length 2, followed by the four bytes 41 00
  // 42 00.
  WriteLength(value.size());
  QByteArray bytes;
  bytes.reserve(value.size() * 2);
  for (QChar c : value) {
    bytes.append(char(c.unicode() & 0xFF));
    bytes.append(char(c.unicode() >> 8));
  }
  WriteBytes(bytes.constData(), bytes.size());
}

void TWriter::WriteIdent(const QString& ident) {
  // Words with a tag of their own are matched in any letter case, so their original spelling isn't
  // kept.
  const QString upper = ident.toUpper();
  if (upper == u"NIL")
    WriteValue(vaNil);
  else if (upper == u"FALSE")
    WriteValue(vaFalse);
  else if (upper == u"TRUE")
    WriteValue(vaTrue);
  else if (upper == u"NULL")
    WriteValue(vaNull);
  else {
    WriteValue(vaIdent);
    WriteStr(ident);
  }
}

// Writes the names of the set bits in rising order: bits 5 gives members 0 and 2, then the empty
// name that ends the list. An empty set is the tag and that end mark alone.
void TWriter::WriteSet(uint64_t bits, const kbo::EnumInfo& enumType) {
  WriteValue(vaSet);
  for (int i = 0; i < 64; ++i)
    if ((bits >> i) & 1) WriteStr(MemberName(enumType, i));
  WriteStr(QString());
}

void TWriter::WriteBinary(const StreamProc& writeData) {
  // Written aside first: the length comes before the bytes.
  TMemoryStream data;
  writeData(data);
  WriteValue(vaBinary);
  WriteLength(data.Size());
  WriteBytes(data.Memory(), data.Size());
}

// Each item is a list of property records of its own, and one more end mark closes the collection.
// A null collection is written like an empty one.
void TWriter::WriteCollection(TCollection* value) {
  WriteValue(vaCollection);
  if (value) {
    // Items are written with their own names, against their defaults.
    NestedScope scope(*this);
    FPropPath.clear();
    SetAncestor(nullptr);
    for (int i = 0; i < value->Count(); ++i) {
      WriteListBegin();
      WriteProperties(value->Items(i));
      WriteListEnd();
    }
  }
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* instance) {
  for (const kbo::PropPtr& prop : instance->ClassType().Properties())
    if (prop->IsStored(instance)) WriteProperty(instance, *prop);
  instance->DefineProperties(*this);
}

bool TWriter::HasAncestorValue(TPersistent* instance, const kbo::PropInfo& prop) const {
  TPersistent* ancestor = Ancestor();
  if (!ancestor) return false;
  // Classes are compared by the address of their class info.
  if (&ancestor->ClassType() == &instance->ClassType()) return true;
  // The root may have an ancestor of another class; only a property the two
  // share can be compared.
  return instance == Root() && ancestor->ClassType().FindProperty(prop.Name) == &prop;
}

void TWriter::WriteProperty(TPersistent* instance, const kbo::PropInfo& prop) {
  // What can't be set can't be read back.
  if (!prop.IsWritable()) return;
  // An ancestor's value takes the place of the declared default. With default 0 and ancestor 5, a
  // value of 5 is left out and a value of 0 is written, or reading would leave the ancestor's 5.
  const bool hasAncestor = HasAncestorValue(instance, prop);
  TPersistent* ancestor = Ancestor();
  switch (prop.Kind) {
    case kbo::TypeKind::Integer:
    case kbo::TypeKind::Int64:
    case kbo::TypeKind::Char:
    case kbo::TypeKind::Enumeration:
    case kbo::TypeKind::Boolean:
    case kbo::TypeKind::Set: {
      const int64_t value = prop.GetOrd(instance);
      // A property without a declared default is always written.
      const std::optional<int64_t> def = hasAncestor ? prop.GetOrd(ancestor) : prop.Default;
      if (def && value == *def) return;
      BeginProperty(prop.Name);
      if (prop.Kind == kbo::TypeKind::Char)
        WriteChar(QChar(char16_t(value)));
      else if (prop.Kind == kbo::TypeKind::Enumeration)
        WriteIdent(MemberName(*prop.Enum, value));
      else if (prop.Kind == kbo::TypeKind::Boolean)
        WriteBoolean(value != 0);
      else if (prop.Kind == kbo::TypeKind::Set)
        WriteSet(uint64_t(value), *prop.Enum);
      else
        WriteInteger(value);
      break;
    }
    case kbo::TypeKind::Float: {
      const double value = prop.GetFloat(instance);
      // Without an ancestor, floats are compared with zero and not with a declared default. NaN
      // equals nothing, itself included, so it is written.
      if (value == (hasAncestor ? prop.GetFloat(ancestor) : 0.0)) return;
      BeginProperty(prop.Name);
      WriteFloat(value);
      break;
    }
    case kbo::TypeKind::String: {
      const QString value = prop.GetStr(instance);
      // An empty string is left out without an ancestor only if EmptyIsDefault is set. Against a
      // non-empty ancestor it is written, so that the clearing survives.
      if (hasAncestor ? value == prop.GetStr(ancestor) : value.isEmpty() && prop.EmptyIsDefault) return;
      BeginProperty(prop.Name);
      WriteString(value);
      break;
    }
    case kbo::TypeKind::Class:
      WriteObjectProperty(instance, prop, hasAncestor);
      break;
    case kbo::TypeKind::Variant:  // not written until there is a variant form
    case kbo::TypeKind::Method:   // events are bound by code, never stored
      break;
  }
}

void TWriter::WriteObjectProperty(TPersistent* instance, const kbo::PropInfo& prop, bool hasAncestor) {
  TObject* value = prop.GetObj(instance);
  TObject* ancestorValue = hasAncestor ? prop.GetObj(Ancestor()) : nullptr;
  if (!value) {
    // Only a reference cleared against the ancestor's is worth a record.
    if (ancestorValue) {
      BeginProperty(prop.Name);
      WriteValue(vaNil);
    }
    return;
  }
  // Components are tested for before other persistent objects, because they are written as a
  // reference by name and not with their content.
  if (auto* component = kbo::As<TComponent>(value)) {
    // The ancestor's reference points at the counterpart of the same name.
    auto* ancestorComponent = kbo::As<TComponent>(ancestorValue);
    if (ancestorComponent && ancestorComponent->Name().compare(component->Name(), Qt::CaseInsensitive) == 0)
      return;
    const QString name = ReferenceName(component);
    if (name.isEmpty()) return;
    BeginProperty(prop.Name);
    WriteIdent(name);
    return;
  }
  auto* persistent = kbo::As<TPersistent>(value);
  if (!persistent) return;
  {
    NestedScope scope(*this);
    // The prefix grows with each level: property C of object B within A is written as "A.B.C".
    FPropPath += prop.Name + u'.';
    SetAncestor(kbo::As<TPersistent>(ancestorValue));
    WriteProperties(persistent);
  }
  // The scope above has ended, so this record gets the outer prefix again. The collection's own
  // properties are already out as dotted records; here come its items.
  if (auto* collection = kbo::As<TCollection>(persistent)) {
    if (hasAncestor && CollectionsEqual(collection, kbo::As<TCollection>(ancestorValue))) return;
    BeginProperty(prop.Name);
    WriteCollection(collection);
  }
}

// Walks up the owners and puts each name in front: under the root, C owned by B gives "B.C", a
// direct child just "C", and the root itself "Owner". A component without a name gives an empty
// text, and the caller then writes no record.
QString TWriter::ReferenceName(TComponent* component) const {
  QStringList parts;
  for (TComponent* c = component; c && !c->Name().isEmpty(); c = c->Owner()) {
    if (c == Root()) {
      parts.prepend(QStringLiteral("Owner"));
      break;
    }
    parts.prepend(c->Name());
    if (c->Owner() == Root()) break;
  }
  return parts.join(u'.');
}

// Compares the bytes both collections would be written as, so the order of items counts. The
// temporary writers share this writer's root, which lets references be named from the same
// starting point.
bool TWriter::CollectionsEqual(TCollection* a, TCollection* b) const {
  if (!a || !b) return a == b;
  if (&a->ClassType() != &b->ClassType() || a->Count() != b->Count()) return false;
  auto written = [this](TCollection* c) {
    TMemoryStream stream;
    TWriter writer(stream);
    writer.SetRoot(Root());
    writer.WriteCollection(c);
    return stream.Data();
  };
  return written(a) == written(b);
}
