/*
 * Fills the properties of live objects from a binary stream in which a value starts with a byte
 * for its type. ReadProperty takes one record, a dotted path and a value; ReadRecord walks the
 * path through the class information, and ReadPropValue reads by the property's kind and calls its
 * setter. Collections lead back into ReadProperty for their items. The methods share the stream
 * position and FPropName, the name still waiting to be read. References to components are queued
 * by name, so FixupReferences has to run once the components they name exist.
 */
#include "platform/io/kboReader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/io/kboExtended.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboCollections.h"
#include "platform/kernel/kboScopeGuard.h"

namespace {

// Deeper than any real data; keeps hostile input from exhausting the stack.
constexpr int kMaxDepth = 100;

EReadError InvalidValue() { return EReadError(QStringLiteral("Invalid value for property")); }

QString InstanceName(TPersistent* instance) {
  auto* component = kbo::As<TComponent>(instance);
  return component && !component->Name().isEmpty() ? component->Name() : instance->ClassName();
}

// Root's component at a dotted path of names, "Owner" naming the one reached
// so far.
TComponent* FindNestedComponent(TComponent* root, const QString& path) {
  if (path.isEmpty()) return nullptr;
  TComponent* current = root;
  for (const QString& part : path.split(u'.')) {
    if (!current) return nullptr;
    // Children are asked first, so a component that is really named "Owner" wins over the keyword.
    // When the keyword applies it stays on the same component: "Owner.Edit1" finds what "Edit1"
    // would.
    TComponent* next = current->FindComponent(part);
    if (!next && part.compare(u"Owner", Qt::CaseInsensitive) == 0) next = current;
    current = next;
  }
  return current;
}

// The bytes of one binary property, read in place from the reader's stream:
// the property's reader sees its own bytes only, and nothing is copied, so a
// property nested in a property costs no memory per level. A view of a view
// reads straight from the stream under both.
class TPropertyBytes : public TStream {
 public:
  TPropertyBytes(TStream& source, int64_t start, int64_t size)
      : FSource(&source), FStart(start), FSize(size) {
    if (auto* outer = dynamic_cast<TPropertyBytes*>(&source)) {
      // The outer view already points at the underlying stream, so one step is enough at any
      // depth. An inner view starting at 20 in a view that starts at 100 reads from 120.
      FSource = outer->FSource;
      FStart += outer->FStart;
    }
  }
  int64_t Read(void* buffer, int64_t count) override {
    // Cuts the request to what is left: at position 8 of 10 a request for 5 becomes 2. A position
    // beyond the end leaves a negative rest, which becomes 0.
    count = std::clamp<int64_t>(FSize - FPosition, 0, count);
    if (count == 0) return 0;
    // The underlying stream is shared with the reader and with other views, so its position can't
    // be relied on between two reads.
    FSource->SetPosition(FStart + FPosition);
    const int64_t got = FSource->Read(buffer, count);
    FPosition += std::max<int64_t>(got, 0);
    return got;
  }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    const int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? FPosition : FSize;
    if (__builtin_add_overflow(base, offset, &FPosition))
      throw EStreamError(QStringLiteral("Stream position out of range"));
    // Seeking before the start stops at 0. Seeking behind the end is allowed, and Read then
    // returns 0.
    FPosition = std::max<int64_t>(FPosition, 0);
    return FPosition;
  }
  int64_t GetSize() override { return FSize; }

 private:
  TStream* FSource;
  int64_t FStart;
  int64_t FSize;
  int64_t FPosition = 0;
};

}  // namespace

class TReader::DepthGuard {
 public:
  explicit DepthGuard(TReader& reader) : FReader(reader) {
    if (++FReader.FDepth > kMaxDepth) {
      // A constructor that throws gets no destructor call, so the count has to be taken back here.
      --FReader.FDepth;
      throw EReadError(QStringLiteral("Property data nested too deeply"));
    }
  }
  ~DepthGuard() { --FReader.FDepth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  TReader& FReader;
};

// Called back from the DefineProperties that ReadRecord runs on the target. Each definition
// compares its name with FPropName, and the one that matches reads the value. Clearing FPropName
// then tells ReadRecord that the value is taken and keeps later definitions from reading again.
void TReader::DefineProperty(const QString& name, ReaderProc readData, WriterProc, bool) {
  if (!readData || FPropName.isEmpty() || name.compare(FPropName, Qt::CaseInsensitive) != 0) return;
  readData(*this);
  FPropName.clear();
}

void TReader::DefineBinaryProperty(const QString& name, StreamProc readData, StreamProc, bool) {
  if (!readData || FPropName.isEmpty() || name.compare(FPropName, Qt::CaseInsensitive) != 0) return;
  CheckValue(vaBinary);
  const int64_t count = ReadLength();
  // Checked before the view is made, so that start + count lies within the stream.
  CheckAvailable(count);
  const int64_t start = FStream.Position();
  // Behind the value whatever the property's reader left unread.
  const auto behind = kbo::ScopeGuard([this, start, count] { FStream.SetPosition(start + count); });
  TPropertyBytes data(FStream, start, count);
  readData(data);
  FPropName.clear();
}

bool TReader::Error(const QString& message) {
  bool handled = false;
  // Without a handler the answer is false, and ReadProperty raises the error.
  if (OnError) OnError(*this, message, handled);
  return handled;
}

void TReader::ReadBytes(void* data, int64_t count) { FStream.ReadBuffer(data, count); }

// The lowest byte comes first, whatever the byte order of the machine: 34 12 in hexadecimal gives
// 0x1234. The buffer limits size to 8.
uint64_t TReader::ReadLE(int size) {
  uint8_t bytes[8];
  ReadBytes(bytes, size);
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// Callers use this before they allocate or seek, so a damaged length fails here and not in a huge
// allocation. Comparing with the remaining size avoids adding count to the position, which could
// overflow.
void TReader::CheckAvailable(int64_t count) {
  if (count < 0 || count > FStream.Size() - FStream.Position())
    throw EReadError(QStringLiteral("Stream read error"));
}

int64_t TReader::ReadLength() {
  // Stored signed: a negative length is damage.
  const int64_t length = int32_t(ReadLE(4));
  if (length < 0) throw InvalidValue();
  return length;
}

// A bare string without a type byte. Its length is one byte, so it holds at most 255 bytes of
// UTF-8.
QString TReader::ReadStr() {
  const auto length = int64_t(ReadLE(1));
  QByteArray bytes(qsizetype(length), Qt::Uninitialized);
  ReadBytes(bytes.data(), length);
  return QString::fromUtf8(bytes);
}

void TReader::SkipBytes(int64_t count) {
  CheckAvailable(count);
  FStream.Seek(count, soCurrent);
}

void TReader::SkipSetBody() {
  // A set is a row of names, each behind its length byte; a length of 0 ends it.
  for (int64_t length; (length = int64_t(ReadLE(1))) != 0;) SkipBytes(length);
}

TValueType TReader::ReadValue() { return TValueType(ReadLE(1)); }

// Looks at the type byte and steps back, so the next read sees it again. This needs a stream that
// can seek.
TValueType TReader::NextValue() {
  const TValueType value = ReadValue();
  FStream.Seek(-1, soCurrent);
  return value;
}

void TReader::CheckValue(TValueType value) {
  if (ReadValue() != value) throw InvalidValue();
}

int32_t TReader::ReadInteger() {
  switch (ReadValue()) {
    case vaInt8:
      // The signed casts keep negative numbers: the byte 0xFF reads as -1, not as 255.
      return int8_t(ReadLE(1));
    case vaInt16:
      return int16_t(ReadLE(2));
    case vaInt32:
      return int32_t(ReadLE(4));
    default:
      throw InvalidValue();
  }
}

int64_t TReader::ReadInt64() {
  // Smaller integers are accepted too. As ReadFloat falls back to this method, a float property
  // can also be stored as any of the integer types.
  if (NextValue() != vaInt64) return ReadInteger();
  ReadValue();
  return int64_t(ReadLE(8));
}

bool TReader::ReadBoolean() {
  switch (ReadValue()) {
    case vaTrue:
      return true;
    case vaFalse:
      return false;
    default:
      throw InvalidValue();
  }
}

QChar TReader::ReadChar() {
  const QString s = ReadString();
  if (s.size() != 1) throw InvalidValue();
  return s.at(0);
}

double TReader::ReadFloat() {
  if (NextValue() != vaExtended) return double(ReadInt64());
  ReadValue();
  kbo::Extended80 bytes;
  ReadBytes(bytes.data(), int64_t(bytes.size()));
  return kbo::ExtendedToDouble(bytes);
}

float TReader::ReadSingle() {
  if (NextValue() != vaSingle) return float(ReadInteger());
  ReadValue();
  return std::bit_cast<float>(uint32_t(ReadLE(4)));
}

Currency TReader::ReadCurrency() {
  // A plain integer is brought to the scaled form, 3 becoming 30000. It is widened first, since
  // the product may not fit into 32 bits.
  if (NextValue() != vaCurrency) return Currency::FromScaled(int64_t(ReadInteger()) * 10000);
  ReadValue();
  return Currency::FromScaled(int64_t(ReadLE(8)));
}

double TReader::ReadDate() {
  if (NextValue() != vaDate) return ReadInteger();
  ReadValue();
  return std::bit_cast<double>(ReadLE(8));
}

QString TReader::ReadString() {
  int64_t length = 0;
  switch (ReadValue()) {
    case vaString:
      length = int64_t(ReadLE(1));
      break;
    case vaLString:
    case vaUTF8String:
      length = ReadLength();
      break;
    case vaWString:
    case vaUString: {
      length = ReadLength();
      // The length counts 16-bit units, hence the doubling, which cannot overflow in 64 bits
      // because ReadLength returns at most 2147483647.
      CheckAvailable(2 * length);
      QByteArray units(qsizetype(2 * length), Qt::Uninitialized);
      ReadBytes(units.data(), units.size());
      QString text(qsizetype(length), Qt::Uninitialized);
      // The units are put together from their two bytes, low byte first, so the result does not
      // depend on the machine's byte order.
      for (qsizetype i = 0; i < length; ++i)
        text[i] = QChar(char16_t(uint8_t(units[2 * i]) | (uint8_t(units[2 * i + 1]) << 8)));
      return text;
    }
    default:
      throw InvalidValue();
  }
  CheckAvailable(length);
  QByteArray bytes(qsizetype(length), Qt::Uninitialized);
  ReadBytes(bytes.data(), length);
  return QString::fromUtf8(bytes);
}

// These words have type bytes of their own in place of a name. Turning them back into text lets an
// enumeration look up "True" or "False" like any other name.
QString TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaNil:
      return QStringLiteral("nil");
    case vaFalse:
      return QStringLiteral("False");
    case vaTrue:
      return QStringLiteral("True");
    case vaNull:
      return QStringLiteral("Null");
    default:
      throw InvalidValue();
  }
}

uint64_t TReader::ReadSet(const kbo::EnumInfo& enumType) {
  // A set may also be stored as an integer holding its bits. The cast to uint32_t keeps a negative
  // number from setting the upper 32 bits as well.
  if (NextValue() != vaSet) return uint32_t(ReadInteger());
  ReadValue();
  uint64_t bits = 0;
  for (QString name; !(name = ReadStr()).isEmpty();) {
    const int ordinal = enumType.ValueOf(name);
    if (ordinal < 0 || ordinal >= 64) {
      // Leaves the stream behind the set.
      SkipSetBody();
      throw InvalidValue();
    }
    // The elements with the ordinals 0 and 3 give 1 + 8 = 9. The limit of 64 above keeps the shift
    // within the mask.
    bits |= uint64_t(1) << ordinal;
  }
  return bits;
}

// Must take exactly the bytes the matching read method takes, as SkipFrom relies on it to find the
// next record. A new value type therefore needs a case here too. The guard bounds the recursion
// through lists and collections.
void TReader::SkipValue() {
  DepthGuard guard(*this);
  switch (const TValueType type = ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      return;
    case vaList:
      while (NextValue() != vaNull) SkipValue();
      // Takes the vaNull that ends the list, which NextValue has only looked at.
      ReadValue();
      return;
    case vaInt8:
      return SkipBytes(1);
    case vaInt16:
      return SkipBytes(2);
    case vaInt32:
    case vaSingle:
      return SkipBytes(4);
    case vaExtended:
      return SkipBytes(10);
    case vaCurrency:
    case vaDate:
    case vaInt64:
      return SkipBytes(8);
    case vaString:
    case vaIdent:
      return SkipBytes(int64_t(ReadLE(1)));
    case vaBinary:
    case vaLString:
    case vaUTF8String:
      return SkipBytes(ReadLength());
    case vaWString:
    case vaUString:
      return SkipBytes(2 * ReadLength());
    case vaSet:
      return SkipSetBody();
    case vaCollection:
      while (NextValue() != vaNull) {
        // Items may carry an order value before their records.
        if (const TValueType next = NextValue(); next == vaInt8 || next == vaInt16 || next == vaInt32)
          SkipValue();
        ReadListBegin();
        while (NextValue() != vaNull) {
          // The property's name, behind its length byte; its value follows.
          SkipBytes(int64_t(ReadLE(1)));
          SkipValue();
        }
        ReadValue();
      }
      ReadValue();
      return;
    default:
      throw EReadError(QStringLiteral("Unknown value type %1").arg(int(type)));
  }
}

void TReader::ReadCollection(TCollection* collection) {
  const auto update = kbo::UpdateScope(*collection);
  // The old items go only when the stream brings at least one; an empty stored collection leaves
  // them in place.
  if (!EndOfList()) collection->Clear();
  while (!EndOfList()) {
    ReadListBegin();
    TCollectionItem* item = collection->Add();
    while (!EndOfList()) ReadProperty(item);
    ReadListEnd();
  }
  ReadListEnd();
}

void TReader::ReadSignature() {
  char signature[4];
  ReadBytes(signature, 4);
  if (std::memcmp(signature, "TPF0", 4) != 0) throw EReadError(QStringLiteral("Invalid stream format"));
}

void TReader::ReadComponentHeader(QString& className, QString& name) {
  className = ReadStr();
  name = ReadStr();
}

void TReader::ReadPropertyList(TPersistent* instance) {
  while (!EndOfList()) ReadProperty(instance);
  ReadListEnd();
}

// Here the records end with the stream, whereas ReadPropertyList expects an end marker.
void TReader::ReadProperties(TPersistent* instance) {
  while (FStream.Position() < FStream.Size()) ReadProperty(instance);
}

void TReader::ReadProperty(TPersistent* instance) {
  DepthGuard guard(*this);
  const QString path = ReadStr();
  // Taken behind the name, so that a failed record can be skipped from the start of its value. The
  // name is read outside the try block: if that fails, there is no value start to go on from.
  const int64_t valueStart = FStream.Position();
  try {
    ReadRecord(instance, path);
    FPropName.clear();
  } catch (const Exception& e) {
    // A name left over from the failed record could otherwise match a later DefineProperty call.
    FPropName.clear();
    const QString message =
        QStringLiteral("Error reading %1.%2: %3").arg(InstanceName(instance), path, e.Message());
    // Whatever part of the value the failure left unread, the next record
    // starts behind the whole value; only then can reading go on.
    if (!SkipFrom(valueStart) || !Error(message)) throw EReadError(message);
  }
}

bool TReader::SkipFrom(int64_t start) {
  try {
    FStream.SetPosition(start);
    SkipValue();
    return true;
  } catch (const EReadError&) {
    return false;
  }
}

void TReader::ReadRecord(TPersistent* instance, const QString& path) {
  const QStringList parts = path.split(u'.');
  TPersistent* target = instance;
  const kbo::PropInfo* prop = nullptr;
  // Goes through all parts but the last: for "Font.Size" it makes the object held by Font the
  // target, and Size is looked up below. Each part on the way must be a class property that holds
  // an object at this moment.
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
    FPropName = parts.at(i);
    prop = target->ClassType().FindProperty(FPropName);
    if (!prop && !HandleMissingProperty(target, true, prop)) return;
    if (!prop) throw EReadError(QStringLiteral("Unknown property: \"%1\"").arg(FPropName));
    auto* next = prop->Kind == kbo::TypeKind::Class ? kbo::As<TPersistent>(prop->GetObj(target)) : nullptr;
    if (!next) throw EReadError(QStringLiteral("Invalid property path"));
    target = next;
  }
  FPropName = parts.last();
  prop = target->ClassType().FindProperty(FPropName);
  if (!prop) {
    // Declared properties come first, then the target's own definitions, and OnPropertyNotFound
    // last. The definitions call back into DefineProperty or DefineBinaryProperty of this reader.
    target->DefineProperties(*this);
    if (FPropName.isEmpty()) return;  // a hook has read it
    if (!HandleMissingProperty(target, false, prop)) return;
    if (!prop) throw EReadError(QStringLiteral("Unknown property: \"%1\"").arg(FPropName));
  }
  ReadPropValue(target, *prop);
}

// False means that the value has been skipped and the record is done. True means go on, with prop
// set if the handler has put a known name into FPropName; if prop is still null, ReadRecord raises
// the error for an unknown property.
bool TReader::HandleMissingProperty(TPersistent* instance, bool isPath, const kbo::PropInfo*& prop) {
  if (!OnPropertyNotFound) return true;
  const QString oldName = FPropName;
  bool handled = false;
  bool skip = false;
  OnPropertyNotFound(*this, instance, FPropName, isPath, handled, skip);
  if (skip) {
    SkipValue();
    return false;
  }
  if (handled && FPropName != oldName) prop = instance->ClassType().FindProperty(FPropName);
  return true;
}

void TReader::ReadPropValue(TPersistent* instance, const kbo::PropInfo& prop) {
  // Raised before the value is touched; ReadProperty then skips it as a whole.
  if (!prop.IsWritable()) throw EReadError(QStringLiteral("Property is read-only"));
  switch (prop.Kind) {
    case kbo::TypeKind::Integer:
    case kbo::TypeKind::Int64:
      return prop.SetOrd(instance, ReadInt64());
    case kbo::TypeKind::Char:
      return prop.SetOrd(instance, ReadChar().unicode());
    case kbo::TypeKind::Boolean:
      return prop.SetOrd(instance, ReadBoolean());
    case kbo::TypeKind::Enumeration: {
      const int ordinal = prop.Enum->ValueOf(ReadIdent());
      if (ordinal < 0) throw InvalidValue();
      return prop.SetOrd(instance, ordinal);
    }
    case kbo::TypeKind::Set:
      return prop.SetOrd(instance, int64_t(ReadSet(*prop.Enum)));
    case kbo::TypeKind::Float:
      return prop.SetFloat(instance, ReadFloat());
    case kbo::TypeKind::String: {
      QString text = ReadString();
      // The handler runs before the setter, so the property has still its old value at this point.
      if (OnReadStringProperty) OnReadStringProperty(*this, instance, prop, text);
      return prop.SetStr(instance, text);
    }
    case kbo::TypeKind::Class:
      return ReadObjectValue(instance, prop);
    case kbo::TypeKind::Variant:
    case kbo::TypeKind::Method:
      break;
  }
  throw EReadError(QStringLiteral("Cannot read a property of type %1").arg(prop.Type()));
}

void TReader::ReadObjectValue(TPersistent* instance, const kbo::PropInfo& prop) {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      return prop.SetObj(instance, nullptr);
    case vaCollection: {
      ReadValue();
      auto* collection = kbo::As<TCollection>(prop.GetObj(instance));
      if (!collection) throw InvalidValue();
      return ReadCollection(collection);
    }
    default:
      // The named component may not have been read yet, so just the name is kept, along with the
      // root that is current now. The instance and the property information are held as pointers
      // and must live until FixupReferences.
      FFixups.push_back({instance, &prop, Root(), ReadIdent()});
  }
}

void TReader::FixupReferences() {
  std::vector<Fixup> pending;
  // Emptying the member first means that a second call does not resolve the same entries again,
  // and that references queued by a setter don't disturb the loop.
  pending.swap(FFixups);
  for (const Fixup& fixup : pending) {
    // A name that leads nowhere gives null; the property then keeps its value and no error is
    // raised.
    TComponent* component = FindNestedComponent(fixup.Root, fixup.Name);
    const kbo::ClassInfo* propClass = fixup.Prop->PropClass();
    // A component of another class is no value for the property.
    if (component && (!propClass || component->InheritsFrom(*propClass)))
      fixup.Prop->SetObj(fixup.Instance, component);
  }
}
