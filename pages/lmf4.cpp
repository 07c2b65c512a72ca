/*
 * Records drawing calls as a list of objects, replays them on another canvas at any size, and
 * stores the list as a binary component stream. The recording canvas appends copies of the font,
 * pen and brush in front of the shapes that need them, so the order of the list carries the
 * drawing state. On replay the picture sets its offset and scale, and the records map their
 * coordinates through TX and TY. The stream code works from the published properties, plus a hook
 * for point lists. Loading finds record classes by name, so InitLmf4 has to run first.
 */
#include "pages/lmf4.h"

#include <QByteArray>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/kboClassBuilder.h"
#include "platform/kboReflection.h"
#include "platform/kboStreams.h"

// ---------------------------------------------------------------------------
// The component stream: the binary form of the original component library
// ("TPF0", then per component its class name, its name, its published
// properties as name, type tag and value, an end marker, its children and
// another end marker). Nested persistent objects are written as dotted
// property names; binary properties come from the define-properties hook.

namespace {

// These numbers are the tags in the stream and must not change. vaNull also ends property lists
// and child lists. The reader accepts more tags than the writer produces, such as vaSingle,
// vaDouble and vaWString.
enum ValueType : uint8_t {
  vaNull = 0,
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
  vaDouble = 21,
};

// Four characters without a closing zero, so it is written and compared with an explicit length.
const char kSignature[4] = {'T', 'P', 'F', '0'};

// A double as the 10-byte extended number (sign, 15-bit exponent, 64-bit
// mantissa with its integer bit), little-endian.
void DoubleToExtended(double v, uint8_t out[10]) {
  std::memset(out, 0, 10);
  // signbit also sees the sign of negative zero, which a comparison with 0 would miss.
  uint16_t signExp = std::signbit(v) ? 0x8000 : 0;
  uint64_t mantissa = 0;
  if (std::isnan(v)) {
    signExp |= 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(v)) {
    signExp |= 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (v != 0) {
    int e = 0;
    // For 6.5, frexp gives 0.8125 and e = 3. The mantissa becomes 0.8125 * 2^64 =
    // 0xD000000000000000, with its top bit set as the format wants, and the exponent 3 - 1 + 16383
    // = 16385. No digits are lost, as the 53 bits of a double fit into 64.
    const double m = std::frexp(std::fabs(v), &e);  // m in [0.5, 1)
    mantissa = uint64_t(std::ldexp(m, 64));
    signExp |= uint16_t(e - 1 + 16383);
  }
  // The bytes are copied in the machine's own order, which is the stream's order on a
  // little-endian machine.
  std::memcpy(out, &mantissa, 8);
  std::memcpy(out + 8, &signExp, 2);
}

// The mantissa is taken as a 64-bit integer, hence the extra 63 in the exponent: 1.0 is stored as
// 2^63 with exponent 16383 and comes back as 2^63 * 2^-63. Bits beyond a double's precision are
// rounded away.
double ExtendedToDouble(const uint8_t in[10]) {
  uint64_t mantissa = 0;
  uint16_t signExp = 0;
  std::memcpy(&mantissa, in, 8);
  std::memcpy(&signExp, in + 8, 2);
  const bool negative = signExp & 0x8000;
  const int exp = signExp & 0x7FFF;
  double v;
  // The largest exponent marks infinity or NaN. Shifting left by one drops the integer bit, and
  // whatever remains of the mantissa makes it a NaN.
  if (exp == 0x7FFF)
    v = (mantissa << 1) ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
  else if (exp == 0 && mantissa == 0)
    v = 0;
  else
    v = std::ldexp(double(mantissa), exp - 16383 - 63);
  return negative ? -v : v;
}

// Writes one root and a flat list of children. It is a TFiler so that an object's DefineProperties
// can hand it data that is not a published property.
class ComponentWriter : public TFiler {
 public:
  explicit ComponentWriter(TStream& stream) : FStream(stream) {}

  // The children are passed in by the caller rather than asked of the root, and they are written
  // in the order of the vector. ReadRoot expects exactly this sequence of headers and end markers.
  void WriteRoot(TComponent* root, const std::vector<TComponent*>& children) {
    FStream.WriteBuffer(kSignature, 4);
    WriteComponentHeader(root);
    WriteProperties(root, QString());
    WriteByte(vaNull);
    for (TComponent* child : children) {
      WriteComponentHeader(child);
      WriteProperties(child, QString());
      WriteByte(vaNull);
      WriteByte(vaNull);  // no children of its own
    }
    // Ends the root's list of children; ReadRoot stops on it.
    WriteByte(vaNull);
  }

  void DefineProperty(const QString&, ReaderProc, WriterProc, bool) override {
    // Properties written through a component writer: none of the picture's
    // objects define any.
  }

  // The data goes to memory first because its size stands in front of it in the stream. A property
  // without data leaves no trace, not even its name.
  void DefineBinaryProperty(const QString& name, StreamProc, StreamProc writeData, bool hasData) override {
    if (!hasData || !writeData) return;
    TMemoryStream data;
    writeData(data);
    WriteShortString(FPrefix + name);
    WriteByte(vaBinary);
    const int32_t size = int32_t(data.Size());
    FStream.WriteBuffer(&size, 4);
    FStream.WriteBuffer(data.Data());
  }

 private:
  void WriteByte(uint8_t b) { FStream.WriteBuffer(&b, 1); }
  // The length is one byte, so the UTF-8 form is cut at 255 bytes. An empty string is a single
  // zero byte, which is also what ends a set.
  void WriteShortString(const QString& s) {
    const QByteArray bytes = s.toUtf8().left(255);
    WriteByte(uint8_t(bytes.size()));
    FStream.WriteBuffer(bytes);
  }
  void WriteComponentHeader(TComponent* c) {
    WriteShortString(c->ClassName());
    WriteShortString(c->Name());
  }
  // Takes the narrowest form that holds the value: 100 needs one byte after its tag, 200 needs two
  // because the bytes are signed. The reader accepts any of the four widths for an integer
  // property.
  void WriteInteger(int64_t v) {
    if (v >= INT8_MIN && v <= INT8_MAX) {
      WriteByte(vaInt8);
      const int8_t b = int8_t(v);
      FStream.WriteBuffer(&b, 1);
    } else if (v >= INT16_MIN && v <= INT16_MAX) {
      WriteByte(vaInt16);
      const int16_t w = int16_t(v);
      FStream.WriteBuffer(&w, 2);
    } else if (v >= INT32_MIN && v <= INT32_MAX) {
      WriteByte(vaInt32);
      const int32_t d = int32_t(v);
      FStream.WriteBuffer(&d, 4);
    } else {
      WriteByte(vaInt64);
      FStream.WriteBuffer(&v, 8);
    }
  }
  // The limit counts UTF-8 bytes, not characters: 200 two-byte characters make 400 bytes and take
  // the long form with its 4-byte length.
  void WriteString(const QString& s) {
    const QByteArray bytes = s.toUtf8();
    if (bytes.size() <= 255) {
      WriteByte(vaString);
      WriteByte(uint8_t(bytes.size()));
    } else {
      WriteByte(vaLString);
      const int32_t size = int32_t(bytes.size());
      FStream.WriteBuffer(&size, 4);
    }
    FStream.WriteBuffer(bytes);
  }

  // Calls itself for nested objects with a longer prefix, so the height of a font in the property
  // Font is written as "Font.Height". Values left out here stay in the reader as the object's
  // constructor set them, so a default declared for a property has to match the constructor.
  void WriteProperties(TObject* obj, const QString& prefix) {
    for (const kbo::PropPtr& prop : obj->ClassType().Properties()) {
      if (!prop->IsStored(obj)) continue;
      const QString name = prefix + prop->Name;
      switch (prop->Kind) {
        case kbo::TypeKind::Integer:
        case kbo::TypeKind::Int64:
        case kbo::TypeKind::Char: {
          const int64_t v = prop->GetOrd(obj);
          // A property without a declared default is written whatever its value, zero included.
          if (prop->Default && *prop->Default == v) break;
          WriteShortString(name);
          WriteInteger(v);
          break;
        }
        case kbo::TypeKind::Boolean: {
          const int64_t v = prop->GetOrd(obj);
          if (prop->Default && *prop->Default == v) break;
          WriteShortString(name);
          WriteByte(v ? vaTrue : vaFalse);
          break;
        }
        case kbo::TypeKind::Enumeration: {
          const int64_t v = prop->GetOrd(obj);
          if (prop->Default && *prop->Default == v) break;
          WriteShortString(name);
          WriteByte(vaIdent);
          // Enumeration values go out by name, so their order may change without breaking stored
          // pictures, but their names may not.
          WriteShortString(prop->Enum->NameOf(int(v)));
          break;
        }
        case kbo::TypeKind::Set: {
          const int64_t v = prop->GetOrd(obj);
          if (prop->Default && *prop->Default == v) break;
          WriteShortString(name);
          WriteByte(vaSet);
          // The set is held in 64 bits, which bounds the loop. With bits 0 and 2 set, the names of
          // members 0 and 2 are written.
          for (int i = 0; i < prop->Enum->Count() && i < 64; ++i)
            if (v & (int64_t(1) << i)) WriteShortString(prop->Enum->NameOf(i));
          // The zero reads back as an empty name and ends the set.
          WriteByte(0);
          break;
        }
        case kbo::TypeKind::Float: {
          const double v = prop->GetFloat(obj);
          // A zero is left out here even when the property declares no default.
          if (v == 0) break;
          WriteShortString(name);
          WriteByte(vaExtended);
          uint8_t ext[10];
          DoubleToExtended(v, ext);
          FStream.WriteBuffer(ext, 10);
          break;
        }
        case kbo::TypeKind::String: {
          const QString v = prop->GetStr(obj);
          if (v.isEmpty()) break;
          WriteShortString(name);
          WriteString(v);
          break;
        }
        case kbo::TypeKind::Class: {
          // A component is stored as a reference by name. Any other object is written in place
          // through its own properties, and a null one is left out altogether.
          TObject* value = prop->GetObj(obj);
          if (auto* component = dynamic_cast<TComponent*>(value)) {
            WriteShortString(name);
            WriteByte(vaIdent);
            WriteShortString(component->Name());
          } else if (value) {
            WriteProperties(value, name + u'.');
          }
          break;
        }
        default:
          break;
      }
    }
    // The hook names its data without knowing where the object sits, so the prefix is passed
    // through FPrefix. It is saved and put back because calls for nested objects use the same
    // field.
    if (auto* persistent = dynamic_cast<TPersistent*>(obj)) {
      const QString saved = FPrefix;
      FPrefix = prefix;
      persistent->DefineProperties(*this);
      FPrefix = saved;
    }
  }

  TStream& FStream;
  QString FPrefix;
};

// Reads what ComponentWriter writes. For data outside the published properties, ReadProperty
// leaves the wanted name in FPending and calls the object's DefineProperties, and
// DefineBinaryProperty sets FHandled when that name turns up.
class ComponentReader : public TFiler {
 public:
  explicit ComponentReader(TStream& stream) : FStream(stream) {}

  // Reads the root's properties into List, then each child into a new
  // record appended to it.
  void ReadRoot(TlmfList* list) {
    char signature[4];
    FStream.ReadBuffer(signature, 4);
    if (std::memcmp(signature, kSignature, 4) != 0) throw EReadError(QStringLiteral("Invalid stream format"));
    // Both strings have to be read to get past them, but they are not checked: the list is filled
    // whatever class the root names.
    ReadShortString();  // class name of the root
    ReadShortString();  // its name
    ReadProperties(list);
    while (!EndOfList()) {
      const QString className = ReadShortString();
      ReadShortString();  // records have no names
      const kbo::ClassInfo& info = kbo::FindClass(className);
      TObject* obj = info.Create(nullptr);
      auto* record = dynamic_cast<TlmfObject*>(obj);
      // The name comes from the stream and may belong to a registered class that is no record,
      // such as the list itself. Such an object is freed before the error is raised.
      if (!record) {
        TObject::Free(obj);
        throw EReadError(QStringLiteral("Invalid record class %1").arg(className));
      }
      // The record joins the list before its properties are read, so it already has a holder if
      // reading fails halfway.
      list->Add(record);
      ReadProperties(record);
      // Consumes the second end marker, the one for the record's empty list of children.
      if (!EndOfList()) throw EReadError(QStringLiteral("A picture record has no children"));
    }
  }

  void DefineProperty(const QString&, ReaderProc, WriterProc, bool) override {}

  void DefineBinaryProperty(const QString& name, StreamProc readData, StreamProc, bool) override {
    // An object may offer several properties in one call of its hook. Those with another name are
    // passed over, and nothing is read for them.
    if (FHandled || name.compare(FPending, Qt::CaseInsensitive) != 0) return;
    FHandled = true;
    // For a hook property the type tag is still unread at this point, since ReadProperty takes it
    // only for published ones.
    if (ReadValueType() != vaBinary) throw EReadError(QStringLiteral("Invalid property value"));
    int32_t size = 0;
    FStream.ReadBuffer(&size, 4);
    if (size < 0) throw EReadError(QStringLiteral("Invalid property value"));
    QByteArray bytes(size, Qt::Uninitialized);
    if (size) FStream.ReadBuffer(bytes.data(), size);
    // The callback gets a stream of its own holding just this block. However much of it is read,
    // the main stream stands right behind the block.
    TMemoryStream data(bytes);
    if (readData) readData(data);
  }

 private:
  uint8_t ReadByte() {
    uint8_t b = 0;
    FStream.ReadBuffer(&b, 1);
    return b;
  }
  ValueType ReadValueType() { return ValueType(ReadByte()); }
  // Takes the end marker when there is one. Otherwise it steps back, because the byte is the
  // length of the name that follows, so the stream has to be able to seek.
  bool EndOfList() {
    const uint8_t b = ReadByte();
    if (b == vaNull) return true;
    FStream.Seek(-1, soCurrent);
    return false;
  }
  QString ReadShortString() {
    const uint8_t len = ReadByte();
    QByteArray bytes(len, Qt::Uninitialized);
    if (len) FStream.ReadBuffer(bytes.data(), len);
    return QString::fromUtf8(bytes);
  }
  // The width follows the tag in the stream, not the property, and the signed types carry negative
  // values over to 64 bits.
  int64_t ReadIntegerValue(ValueType vt) {
    switch (vt) {
      case vaInt8: {
        int8_t v = 0;
        FStream.ReadBuffer(&v, 1);
        return v;
      }
      case vaInt16: {
        int16_t v = 0;
        FStream.ReadBuffer(&v, 2);
        return v;
      }
      case vaInt32: {
        int32_t v = 0;
        FStream.ReadBuffer(&v, 4);
        return v;
      }
      case vaInt64: {
        int64_t v = 0;
        FStream.ReadBuffer(&v, 8);
        return v;
      }
      default:
        throw EReadError(QStringLiteral("Invalid property value"));
    }
  }
  // Accepts a name as well as the string forms, which lets enumeration values be read through it
  // too.
  QString ReadStringValue(ValueType vt) {
    if (vt == vaString || vt == vaIdent) return ReadShortString();
    if (vt == vaLString || vt == vaUTF8String) {
      int32_t size = 0;
      FStream.ReadBuffer(&size, 4);
      QByteArray bytes(size, Qt::Uninitialized);
      if (size) FStream.ReadBuffer(bytes.data(), size);
      return QString::fromUtf8(bytes);
    }
    // The length counts UTF-16 units, so there are twice as many bytes.
    if (vt == vaWString) {
      int32_t size = 0;
      FStream.ReadBuffer(&size, 4);
      QByteArray bytes(size * 2, Qt::Uninitialized);
      if (size) FStream.ReadBuffer(bytes.data(), size * 2);
      return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), size);
    }
    throw EReadError(QStringLiteral("Invalid property value"));
  }
  // A tag that is no floating-point form is tried as an integer, so a whole number stored as
  // vaInt8 also fits a float property.
  double ReadFloatValue(ValueType vt) {
    if (vt == vaExtended) {
      uint8_t ext[10];
      FStream.ReadBuffer(ext, 10);
      return ExtendedToDouble(ext);
    }
    if (vt == vaDouble || vt == vaDate) {
      double d = 0;
      FStream.ReadBuffer(&d, 8);
      return d;
    }
    if (vt == vaSingle) {
      float f = 0;
      FStream.ReadBuffer(&f, 4);
      return f;
    }
    return double(ReadIntegerValue(vt));
  }

  void ReadProperties(TObject* obj) {
    while (!EndOfList()) ReadProperty(obj, ReadShortString());
  }

  // For "Font.Height" the loop fetches the object in Font, and Height is then set on that object.
  // Nested objects are never created here, so the record's constructor must already have made
  // them.
  void ReadProperty(TObject* root, const QString& path) {
    TObject* obj = root;
    const QStringList parts = path.split(u'.');
    for (int i = 0; i + 1 < parts.size(); ++i) {
      const kbo::PropInfo* prop = obj->ClassType().FindProperty(parts[i]);
      TObject* next = prop && prop->Kind == kbo::TypeKind::Class ? prop->GetObj(obj) : nullptr;
      if (!next) throw EReadError(QStringLiteral("Property %1 does not exist").arg(path));
      obj = next;
    }
    const QString name = parts.last();
    const kbo::PropInfo* prop = obj->ClassType().FindProperty(name);
    // The name is not published, so the object's hook gets the chance to claim it. If nothing
    // does, loading stops with an error rather than skipping the value.
    if (!prop) {
      // A property of the object's define-properties hook.
      auto* persistent = dynamic_cast<TPersistent*>(obj);
      FPending = name;
      FHandled = false;
      if (persistent) persistent->DefineProperties(*this);
      if (!FHandled) throw EReadError(QStringLiteral("Property %1 does not exist").arg(path));
      return;
    }
    const ValueType vt = ReadValueType();
    switch (prop->Kind) {
      case kbo::TypeKind::Integer:
      case kbo::TypeKind::Int64:
      case kbo::TypeKind::Char:
        if (prop->SetOrd) prop->SetOrd(obj, ReadIntegerValue(vt));
        break;
      case kbo::TypeKind::Boolean:
        // For a boolean the tag itself is the value and no bytes follow it.
        if (vt != vaFalse && vt != vaTrue) throw EReadError(QStringLiteral("Invalid property value"));
        if (prop->SetOrd) prop->SetOrd(obj, vt == vaTrue);
        break;
      case kbo::TypeKind::Enumeration: {
        const QString ident = ReadStringValue(vt);
        // A name the enumeration does not know gives a negative number and ends the load.
        const int v = prop->Enum->ValueOf(ident);
        if (v < 0) throw EReadError(QStringLiteral("Invalid property value"));
        if (prop->SetOrd) prop->SetOrd(obj, v);
        break;
      }
      case kbo::TypeKind::Set: {
        if (vt != vaSet) throw EReadError(QStringLiteral("Invalid property value"));
        int64_t bits = 0;
        // Members are read by name until the empty one. Names for members 0 and 2 give the bits 1
        // | 4 = 5, and the setter is called once with the whole set.
        for (QString member = ReadShortString(); !member.isEmpty(); member = ReadShortString()) {
          const int v = prop->Enum->ValueOf(member);
          if (v < 0) throw EReadError(QStringLiteral("Invalid property value"));
          bits |= int64_t(1) << v;
        }
        if (prop->SetOrd) prop->SetOrd(obj, bits);
        break;
      }
      case kbo::TypeKind::Float:
        if (prop->SetFloat) prop->SetFloat(obj, ReadFloatValue(vt));
        break;
      case kbo::TypeKind::String:
        if (prop->SetStr) prop->SetStr(obj, ReadStringValue(vt));
        break;
      case kbo::TypeKind::Class:
        // Component references: a name or nil; a picture refers to none.
        if (vt == vaIdent)
          ReadShortString();
        else if (vt != vaNil)
          throw EReadError(QStringLiteral("Invalid property value"));
        break;
      default:
        throw EReadError(QStringLiteral("Invalid property value"));
    }
  }

  TStream& FStream;
  // The name ReadProperty is looking for while a DefineProperties call runs; FHandled tells it
  // afterwards whether the name was found.
  QString FPending;
  bool FHandled = false;
};

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2. Values beyond the range of int stop at its
// ends, since casting them directly would be undefined.
int Trunc(double v) {
  const double t = std::trunc(v);
  if (t >= double(INT32_MAX)) return INT32_MAX;
  if (t <= double(INT32_MIN)) return INT32_MIN;
  return int(t);
}

// Round: to the nearest integer, halves to the even neighbour.
int Round(double v) { return Trunc(std::nearbyint(v)); }

}  // namespace

// ---------------------------------------------------------------------------
// The list and the records

KBO_CLASS_INFO(TlmfList, c) {
  // Reading takes the field directly while writing goes through the setter. The list is the root
  // of the stream, so this is how the picture's size gets into it.
  c.prop("Width", &TlmfList::FWidth, &TlmfList::SetWidth);
  c.prop("Height", &TlmfList::FHeight, &TlmfList::SetHeight);
}

// The unchecked cast relies on the list holding nothing but records. Add takes no other type, and
// the reader checks the class before calling it.
TlmfObject* TlmfList::Items(int index) const { return static_cast<TlmfObject*>(Components(index)); }

// Records are kept in the order they are added, and replay depends on that order.
void TlmfList::Add(TlmfObject* record) { InsertComponent(record); }

void TlmfList::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
}

KBO_CLASS_INFO(TlmfObject, c) {}

// The records with a single point derive from this class and inherit both properties, so they
// publish just what they add.
KBO_CLASS_INFO(TlmfAnchor, c) {
  c.prop("px", &TlmfAnchor::px, &TlmfAnchor::px);
  c.prop("py", &TlmfAnchor::py, &TlmfAnchor::py);
}

KBO_CLASS_INFO(TlmfMoveTo, c) {}
// Has no visible result by itself; it sets the position from which a following TlmfLineTo starts.
void TlmfMoveTo::Draw(TlmfImage* image, TCanvas* canvas) { canvas->MoveTo(image->TX(px), image->TY(py)); }

KBO_CLASS_INFO(TlmfLineTo, c) {}
void TlmfLineTo::Draw(TlmfImage* image, TCanvas* canvas) { canvas->LineTo(image->TX(px), image->TY(py)); }

KBO_CLASS_INFO(TlmfLine, c) {
  c.prop("px1", &TlmfLine::px1, &TlmfLine::px1);
  c.prop("py1", &TlmfLine::py1, &TlmfLine::py1);
}
// The inherited anchor is the start of the line, px1 and py1 its end.
void TlmfLine::Draw(TlmfImage* image, TCanvas* canvas) {
  canvas->Line(image->TX(px), image->TY(py), image->TX(px1), image->TY(py1));
}

KBO_CLASS_INFO(TlmfText, c) { c.prop("Text", &TlmfText::Text, &TlmfText::SetText); }

// The bounds are a rough guess of 4 by 8 units per character: "abc" at (10, 20) reaches to (22,
// 28). The recording canvas replaces them with better ones.
TlmfText::TlmfText(int x, int y, const QString& text)
    : TlmfAnchor(x, y), FText(text), FTextBounds(x, y, x + 4 * int(text.size()), y + 8) {}

// The bounds play no part in drawing; the size of the text comes from the font record played
// before it.
void TlmfText::Draw(TlmfImage* image, TCanvas* canvas) {
  canvas->TextOut(image->TX(px), image->TY(py), FText);
}

KBO_CLASS_INFO(TlmfColor, c) {
  c.prop("r", &TlmfColor::r, &TlmfColor::r);
  c.prop("g", &TlmfColor::g, &TlmfColor::g);
  c.prop("b", &TlmfColor::b, &TlmfColor::b);
  c.prop("a", &TlmfColor::a, &TlmfColor::a);
}
// Sets one point of the target whatever the scale, so a pixel does not grow into a block when the
// picture is enlarged.
void TlmfColor::Draw(TlmfImage* image, TCanvas* canvas) {
  canvas->SetColors(image->TX(px), image->TY(py), TFPColor{r, g, b, a});
}

KBO_CLASS_INFO(TlmfClip, c) {
  c.prop("Left", &TlmfClip::Left, &TlmfClip::Left);
  c.prop("Top", &TlmfClip::Top, &TlmfClip::Top);
  c.prop("Right", &TlmfClip::Right, &TlmfClip::Right);
  c.prop("Bottom", &TlmfClip::Bottom, &TlmfClip::Bottom);
}

// The edges are mapped one by one instead of scaling the width and height, so rectangles that
// share an edge still share it after scaling.
TRect TlmfClip::Mapped(const TlmfImage* image) const {
  return TRect(image->TX(Left), image->TY(Top), image->TX(Right), image->TY(Bottom));
}

// The largest rectangle stands for no clipping at all. It is compared and passed on unmapped, and
// the region is removed from the canvas. Any other rectangle is scaled like the shapes and then
// narrows the clipping.
void TlmfClip::Draw(TlmfImage* image, TCanvas* canvas) {
  if (Rect() == MaxRect()) {
    canvas->SetClipRect(MaxRect());
    canvas->SelectClipRgn(nullptr);
  } else {
    const TRect r = Mapped(image);
    canvas->SetClipRect(r);
    canvas->IntersectClipRect(r);
  }
}

KBO_CLASS_INFO(TlmfRect, c) {}
// Outline and filling come from the pen and brush records played before this one.
void TlmfRect::Draw(TlmfImage* image, TCanvas* canvas) { canvas->Rectangle(Mapped(image)); }

KBO_CLASS_INFO(TlmfFillRect, c) {}
void TlmfFillRect::Draw(TlmfImage* image, TCanvas* canvas) { canvas->FillRect(Mapped(image)); }

KBO_CLASS_INFO(TlmfEllipse, c) {}
void TlmfEllipse::Draw(TlmfImage* image, TCanvas* canvas) { canvas->Ellipse(Mapped(image)); }

KBO_CLASS_INFO(TlmfGraph, c) { c.prop("Graph", &TlmfGraph::Graph, &TlmfGraph::SetGraph); }

// The empty picture is made here because the reader creates records through this constructor and
// then needs an object to read the graphic into.
TlmfGraph::TlmfGraph(TComponent* owner) : TlmfClip(owner), FGraph(new TPicture) {}

// The caller keeps its graphic: CopyRect passes a bitmap that is gone when it returns, so the
// picture must hold a copy.
TlmfGraph::TlmfGraph(const TRect& r, TGraphic* graphic) : TlmfClip(r), FGraph(new TPicture) {
  FGraph->SetGraphic(graphic);
}

TlmfGraph::~TlmfGraph() { TObject::Free(FGraph); }

void TlmfGraph::Draw(TlmfImage* image, TCanvas* canvas) {
  // A record whose picture was never filled draws nothing.
  if (FGraph->Graphic()) canvas->StretchDraw(Mapped(image), FGraph->Graphic());
}

KBO_CLASS_INFO(TlmfPolyline, c) {}

// With a count of zero or less the pointer is not read and the list stays empty. The rectangle is
// stored but takes no part in mapping the points.
TlmfPolyline::TlmfPolyline(const TPoint* points, int count, const TRect& r) : TlmfRect(r) {
  if (count > 0) Points.assign(points, points + count);
}

// A list of points does not fit a published property, so it is stored as a binary block: a 4-byte
// count, then 4 bytes each for X and Y. Three points take 4 + 3 * 8 = 28 bytes, and an empty list
// is not written.
void TlmfPolyline::DefineProperties(TFiler& filer) {
  TlmfRect::DefineProperties(filer);
  filer.DefineBinaryProperty(
      QStringLiteral("Points"),
      [this](TStream& s) {
        int32_t count = 0;
        s.ReadBuffer(&count, 4);
        if (count < 0) throw EReadError(QStringLiteral("Invalid point count"));
        Points.clear();
        Points.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
          int32_t xy[2];
          s.ReadBuffer(xy, 8);
          Points.emplace_back(xy[0], xy[1]);
        }
      },
      [this](TStream& s) {
        const int32_t count = int32_t(Points.size());
        s.WriteBuffer(&count, 4);
        for (const TPoint& p : Points) {
          const int32_t xy[2] = {p.X, p.Y};
          s.WriteBuffer(xy, 8);
        }
      },
      !Points.empty());
}

// Returns mapped copies and leaves Points in recorded units, so the picture can be drawn again at
// another scale.
std::vector<TPoint> TlmfPolyline::MappedPoints(const TlmfImage* image) const {
  std::vector<TPoint> result;
  result.reserve(Points.size());
  for (const TPoint& p : Points) result.emplace_back(image->TX(p.X), image->TY(p.Y));
  return result;
}

void TlmfPolyline::Draw(TlmfImage* image, TCanvas* canvas) { canvas->Polyline(MappedPoints(image)); }

KBO_CLASS_INFO(TlmfPolygon, c) { c.prop("Winding", &TlmfPolygon::Winding, &TlmfPolygon::Winding); }
// The points and their storage are inherited; only the filling rule is added.
void TlmfPolygon::Draw(TlmfImage* image, TCanvas* canvas) { canvas->Polygon(MappedPoints(image), Winding); }

KBO_CLASS_INFO(TlmfFont, c) {
  c.prop("Font", &TlmfFont::Font, &TlmfFont::SetFont);
  c.prop("Height", &TlmfFont::Height, &TlmfFont::Height);
  c.prop("Rotation", &TlmfFont::Rotation, &TlmfFont::Rotation);
}

TlmfFont::TlmfFont(TComponent* owner) : TlmfObject(owner), FFont(new TFont) {}

// Copies the font because the canvas goes on changing its own. Height and Rotation are kept beside
// it for Draw to apply on top. FontName is not published, so it does not go into the stream.
TlmfFont::TlmfFont(TFont* font) : TlmfObject(nullptr), FFont(new TFont) {
  FFont->Assign(font);
  Height = font->Height();
  Rotation = font->Orientation();
  FontName = font->Name();
}

TlmfFont::~TlmfFont() { TObject::Free(FFont); }

// Assign has to come first, as it would overwrite the scaled height and the rotation. The update
// bracket lets the canvas see the changes as one.
void TlmfFont::Draw(TlmfImage* image, TCanvas* canvas) {
  TFont* f = canvas->Font();
  f->BeginUpdate();
  f->Assign(FFont);
  // The height is made negative, which in the graphics system means the height of the characters
  // without leading, and at least 1, as 0 would select a default size. A height of -20 at scale
  // 0.4 gives -8.
  f->SetHeight(-std::max(1, std::abs(Round(Height * image->ScaleY()))));
  f->SetOrientation(Rotation);
  f->EndUpdate();
}

KBO_CLASS_INFO(TlmfBrush, c) { c.prop("Brush", &TlmfBrush::Brush, &TlmfBrush::SetBrush); }

TlmfBrush::TlmfBrush(TComponent* owner) : TlmfObject(owner), FBrush(new TBrush) {}
TlmfBrush::TlmfBrush(TBrush* brush) : TlmfObject(nullptr), FBrush(new TBrush) { FBrush->Assign(brush); }
TlmfBrush::~TlmfBrush() { TObject::Free(FBrush); }
// A brush has no size, so nothing is scaled.
void TlmfBrush::Draw(TlmfImage*, TCanvas* canvas) { canvas->Brush()->Assign(FBrush); }

KBO_CLASS_INFO(TlmfPen, c) { c.prop("Pen", &TlmfPen::Pen, &TlmfPen::SetPen); }

TlmfPen::TlmfPen(TComponent* owner) : TlmfObject(owner), FPen(new TPen) {}
TlmfPen::TlmfPen(TPen* pen) : TlmfObject(nullptr), FPen(new TPen) { FPen->Assign(pen); }
TlmfPen::~TlmfPen() { TObject::Free(FPen); }

void TlmfPen::Draw(TlmfImage* image, TCanvas* canvas) {
  canvas->Pen()->Assign(FPen);
  canvas->Pen()->SetWidth(Round(FPen->Width() * image->ScaleY()));
}

// ---------------------------------------------------------------------------
// The picture

KBO_CLASS_INFO(TlmfImage, c) {}

TlmfImage::TlmfImage() : FRecords(new TlmfList) {}

// The records have to go before the list that holds them.
TlmfImage::~TlmfImage() {
  Clear();
  TObject::Free(FRecords);
}

// The size is kept in the picture and in the list, and the list's copy is the one that reaches the
// stream. Setting the same value again raises no change.
void TlmfImage::SetWidth(int value) {
  if (value == FRecords->Width()) return;
  FWidth = value;
  FRecords->SetWidth(value);
  Changed();
}

void TlmfImage::SetHeight(int value) {
  if (value == FRecords->Height()) return;
  FHeight = value;
  FRecords->SetHeight(value);
  Changed();
}

// The scaled distance is cut to whole units before the offset is added: x = 15 at scale 0.5 with
// offset 100 gives 100 + 7 = 107.
int TlmfImage::TX(int x) const { return FOffsetX + Trunc(x * FScaleX); }
int TlmfImage::TY(int y) const { return FOffsetY + Trunc(y * FScaleY); }

// An empty picture is refused before its size is used as a divisor. The scale and offset are
// members that the records read through TX and TY, so the lock keeps two replays of one picture
// from mixing theirs; it is recursive so that a nested replay in the same thread does not block
// itself.
void TlmfImage::Draw(TCanvas* canvas, const TRect& rect) {
  if (!canvas || Width() == 0 || Height() == 0) return;
  std::lock_guard<std::recursive_mutex> guard(FReplayLock);
  // Puts the scale back to 1 even when a record throws. It is declared after the lock and so runs
  // before the lock is released.
  struct Restore {
    TlmfImage* Image;
    ~Restore() {
      Image->FScaleX = 1;
      Image->FScaleY = 1;
    }
  } restore{this};
  FOffsetX = rect.Left;
  FOffsetY = rect.Top;
  // A picture of 200 by 100 drawn into 400 by 100 gets the scales 2 and 1; the two directions are
  // independent.
  FScaleX = double(rect.Right - rect.Left) / Width();
  FScaleY = double(rect.Bottom - rect.Top) / Height();
  canvas->MoveTo(TX(rect.Left), TY(rect.Top));
  // State records change the canvas for those after them, so the order cannot be altered.
  for (int i = 0; i < FRecords->Count(); ++i) FRecords->Items(i)->Draw(this, canvas);
}

// The list is written as the root and its records as the children.
void TlmfImage::SaveToStream(TStream& stream) {
  std::vector<TComponent*> children;
  children.reserve(size_t(FRecords->Count()));
  for (int i = 0; i < FRecords->Count(); ++i) children.push_back(FRecords->Items(i));
  ComponentWriter(stream).WriteRoot(FRecords, children);
}

// The stream must stand at the signature. What is read goes into the list, including its size.
void TlmfImage::LoadFromStream(TStream& stream) { ComponentReader(stream).ReadRoot(FRecords); }

// Copies through the stream, so the target gets records of its own and shares none. Values that
// are not published, such as text bounds, do not come along. Any other kind of target is left to
// the inherited method.
void TlmfImage::AssignTo(TPersistent* dest) {
  auto* image = dynamic_cast<TlmfImage*>(dest);
  if (!image) return TGraphic::AssignTo(dest);
  TMemoryStream stream;
  SaveToStream(stream);
  // Writing leaves the position at the end, so it is moved back before reading.
  stream.SetPosition(0);
  image->LoadFromStream(stream);
  // The stream carries the list's size, so the picture's own fields are copied by hand.
  image->FWidth = FWidth;
  image->FHeight = FHeight;
}

// ---------------------------------------------------------------------------
// The recording canvas

KBO_CLASS_INFO(TlmfCanvas, c) {}

// Gives the canvas a known starting state. Nothing is recorded here; the settings enter the
// picture with the first call that needs them.
TlmfCanvas::TlmfCanvas(TlmfImage* image) : FImage(image) {
  SetRecordingCanvas(true);
  Font()->BeginUpdate();
  Font()->SetName(QStringLiteral("Sans"));
  Font()->SetSize(10);
  Font()->SetColor(clBlack);
  Font()->EndUpdate();
  Pen()->SetColor(clBlack);
  Brush()->SetStyle(bsClear);
  Brush()->SetColor(clNone);
}

void TlmfCanvas::Append(TlmfObject* record) { FImage->Records()->Add(record); }

// Appends a copy of the requested tools on each call without comparing it with the last one, so
// two lines in a row give two pen records. Must be called before the shape is appended, because
// replay follows the list. csHandleValid has no record.
void TlmfCanvas::RequiredState(TCanvasState state) {
  if (FTextOnly) return;
  if (state.Contains(csFontValid)) Append(new TlmfFont(Font()));
  if (state.Contains(csPenValid)) {
    Append(new TlmfPen(Pen()));
    const TPenStyle style = Pen()->Style();
    // A dashed pen brings the brush along even when the caller asked for the pen alone.
    if (style == psDash || style == psDot || style == psDashDot || style == psDashDotDot)
      Append(new TlmfBrush(Brush()));
  }
  if (state.Contains(csBrushValid)) Append(new TlmfBrush(Brush()));
}

// The pen position is kept up to date even when only text is recorded, so code that reads it sees
// the same values in both modes.
void TlmfCanvas::MoveTo(int x, int y) {
  if (!FTextOnly) Append(new TlmfMoveTo(x, y));
  SetPenPosValue(TPoint(x, y));
}

void TlmfCanvas::LineTo(int x, int y) {
  if (!FTextOnly) {
    RequiredState({csPenValid});
    Append(new TlmfLineTo(x, y));
  }
  SetPenPosValue(TPoint(x, y));
}

// Leaves the pen at the end of the line, as LineTo does.
void TlmfCanvas::Line(int x1, int y1, int x2, int y2) {
  if (!FTextOnly) {
    RequiredState({csPenValid});
    Append(new TlmfLine(x1, y1, x2, y2));
  }
  SetPenPosValue(TPoint(x2, y2));
}

void TlmfCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (FTextOnly) return;
  // Pen and brush go in ahead of the rectangle so that they are in force when it is replayed.
  RequiredState({csPenValid, csBrushValid});
  Append(new TlmfRect(TRect(x1, y1, x2, y2)));
}

void TlmfCanvas::FillRect(const TRect& r) {
  if (FTextOnly) return;
  RequiredState({csPenValid, csBrushValid});
  Append(new TlmfFillRect(r));
}

void TlmfCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (FTextOnly) return;
  RequiredState({csPenValid, csBrushValid});
  Append(new TlmfEllipse(TRect(x1, y1, x2, y2)));
}

// A call without points is dropped before any state is recorded. The clipping rectangle in force
// now is stored as the record's rectangle.
void TlmfCanvas::Polygon(const TPoint* points, int count, bool winding) {
  if (FTextOnly || count <= 0) return;
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  Append(new TlmfPolygon(points, count, winding, ClipRect()));
}

void TlmfCanvas::Polyline(const TPoint* points, int count) {
  if (FTextOnly) return;
  RequiredState({csHandleValid, csPenValid});
  Append(new TlmfPolyline(points, count, ClipRect()));
}

// There are no pixels to read back from a recording, so callers get a fixed answer: black here,
// fully transparent from GetColors.
TColor TlmfCanvas::GetPixel(int, int) { return clBlack; }

TFPColor TlmfCanvas::GetColors(int, int) { return TFPColor{0, 0, 0, 0}; }

// Converts and passes on, so single pixels have one kind of record.
void TlmfCanvas::SetPixel(int x, int y, TColor color) { SetColors(x, y, TColorToFPColor(color)); }

void TlmfCanvas::SetColors(int x, int y, const TFPColor& color) {
  if (!FTextOnly) Append(new TlmfColor(x, y, color));
}

// Has no check for text-only mode because text is what that mode keeps; just the font and brush
// are then left out. The measured size gives the record its bounds and moves the pen behind the
// text: 30 wide at x = 10 leaves it at 40.
void TlmfCanvas::TextOut(int x, int y, const QString& text) {
  RequiredState({csFontValid, csBrushValid});
  const TSize size = TextExtent(text);
  auto* record = new TlmfText(x, y, text);
  record->SetTextBounds(TRect(x, y, x + size.cx, y + size.cy));
  Append(record);
  SetPenPosValue(TPoint(x + size.cx, y));
}

// The given rectangle becomes the text's bounds without measuring. The text style is not recorded
// and the pen does not move.
void TlmfCanvas::TextRect(const TRect& r, int x, int y, const QString& text, const TTextStyle&) {
  RequiredState({csFontValid, csBrushValid});
  auto* record = new TlmfText(x, y, text);
  record->SetTextBounds(r);
  Append(record);
}

// Reports success without recording anything.
bool TlmfCanvas::ExtTextOut(int, int, uint32_t, const TRect*, const QString&, const int*) { return true; }

// Text that cannot be measured counts as 0 by 0 and is printed to the console, so one bad string
// does not end the recording. TextOut still records it.
TSize TlmfCanvas::TextExtent(const QString& text) {
  if (text.isEmpty()) return TSize(0, 0);
  try {
    return TCanvas::TextExtent(text);
  } catch (...) {
    std::printf("wrong string:%s\n", text.toUtf8().constData());
    std::fflush(stdout);
    return TSize(0, 0);
  }
}

// No tools are recorded, since the graphic brings its own colours.
void TlmfCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (FTextOnly || !graphic) return;
  Append(new TlmfGraph(r, graphic));
}

// Takes the pixels now, so later drawing on the source canvas does not change the picture. If the
// source yields no image, an unfilled bitmap of the same size is recorded in its place.
void TlmfCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  if (FTextOnly || !canvas || dest.IsEmpty() || source.IsEmpty()) return;
  const QImage image = canvas->CopyToImage(source);
  TBitmap bitmap;
  if (image.isNull())
    bitmap.SetSize(source.Width(), source.Height());
  else
    bitmap.SetImage(image);
  StretchDraw(dest, &bitmap);
}

// Clipping is recorded in text-only mode too, because it also affects the text.
void TlmfCanvas::SetClipRect(const TRect& r) {
  TCanvas::SetClipRect(r);
  FClipRect = r;
  Append(new TlmfClip(r));
}

// ---------------------------------------------------------------------------
// Start-up

namespace {
// The closing null ends the loops below. A new record class has to be added here, or pictures that
// contain it can be saved but not loaded by class name.
const kbo::ClassInfo* const* Lmf4Classes() {
  static const kbo::ClassInfo* const classes[] = {&TlmfList::StaticClassInfo(),
                                                  &TlmfAnchor::StaticClassInfo(),
                                                  &TlmfMoveTo::StaticClassInfo(),
                                                  &TlmfLineTo::StaticClassInfo(),
                                                  &TlmfLine::StaticClassInfo(),
                                                  &TlmfText::StaticClassInfo(),
                                                  &TlmfColor::StaticClassInfo(),
                                                  &TlmfClip::StaticClassInfo(),
                                                  &TlmfRect::StaticClassInfo(),
                                                  &TlmfFillRect::StaticClassInfo(),
                                                  &TlmfFont::StaticClassInfo(),
                                                  &TlmfBrush::StaticClassInfo(),
                                                  &TlmfPen::StaticClassInfo(),
                                                  &TlmfGraph::StaticClassInfo(),
                                                  &TlmfPolyline::StaticClassInfo(),
                                                  &TlmfPolygon::StaticClassInfo(),
                                                  &TlmfEllipse::StaticClassInfo(),
                                                  &TlmfImage::StaticClassInfo(),
                                                  nullptr};
  return classes;
}
}  // namespace

namespace kbo {

// Must run before a picture is loaded, as the reader looks up the class of each record by name.
void InitLmf4() {
  for (const ClassInfo* const* c = Lmf4Classes(); *c; ++c) RegisterClass(**c);
}

// Walks the same table, so it removes exactly what InitLmf4 registered.
void DoneLmf4() {
  for (const ClassInfo* const* c = Lmf4Classes(); *c; ++c) UnRegisterClass(**c);
}

}  // namespace kbo
