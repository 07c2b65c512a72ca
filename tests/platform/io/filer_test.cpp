// Binary property records. The expected bytes were produced by the Free
// Pascal runtime's TWriter (3.2.2, x86-64), whose records these are.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "platform/io/kboExtended.h"
#include "platform/io/kboReader.h"
#include "platform/io/kboStreams.h"
#include "platform/io/kboWriter.h"
#include "platform/kernel/kboClassBuilder.h"
#include "platform/kernel/kboCollections.h"
#include "platform/kernel/kboStringList.h"

namespace {

// Checks the binary property format in both directions, from single values through whole
// components to damaged input. Small test classes publish properties of many kinds; Written runs a
// TWriter over a memory stream and returns hexadecimal text to compare with fixed records, and a
// TReader turns such text back into objects. References to components are read as names and
// resolved afterwards, so a full read goes BeginReferences, ReadProperties, FixupReferences, as in
// ReadBack. The FilerRecords fixture holds the owner that serves as root for those names.
KBO_ENUM(TFilerAlign, taNone, taLeft, taRight, taCenter)
using TFilerAligns = kbo::TSet<TFilerAlign>;

// Stands for an object nested in another one: its properties are written into the owner's records
// under dotted names such as Sub.Size.
class TFilerSub : public TPersistent {
  KBO_CLASS(TFilerSub, TPersistent)
 public:
  void Assign(TPersistent* source) override {
    // The cast is unchecked, so the source has to be a TFilerSub.
    auto* src = static_cast<TFilerSub*>(source);
    FSize = src->FSize;
    FCaption = src->FCaption;
  }
  void DefineProperties(TFiler& filer) override {
    // The last argument decides whether a record is written at all: with FData at 0 there is none,
    // and the reader leaves the field as it is.
    filer.DefineProperty(
        "Data", [this](TReader& r) { FData = r.ReadInteger(); },
        [this](TWriter& w) { w.WriteInteger(FData); }, FData != 0);
  }
  int FSize = 10;
  QString FCaption;
  int FData = 0;
};

KBO_CLASS_INFO(TFilerSub, c) {
  // The default has to match the field's initial value. A value equal to it is not written, so a
  // fresh object must already hold it when the record is missing.
  c.prop("Size", &TFilerSub::FSize, &TFilerSub::FSize).def(10);
  c.prop("Caption", &TFilerSub::FCaption, &TFilerSub::FCaption);
}

// Items are written inside their collection, each as a list of its property records between 01 and
// 00, without a class name.
class TFilerItem : public TCollectionItem {
  KBO_CLASS(TFilerItem, TCollectionItem)
 public:
  void Assign(TPersistent* source) override {
    auto* src = static_cast<TFilerItem*>(source);
    FCaption = src->FCaption;
    FValue = src->FValue;
    FAlign = src->FAlign;
  }
  QString FCaption;
  int FValue = 0;
  TFilerAlign FAlign = taNone;
};

KBO_CLASS_INFO(TFilerItem, c) {
  c.prop("Caption", &TFilerItem::FCaption, &TFilerItem::FCaption);
  c.prop("Value", &TFilerItem::FValue, &TFilerItem::FValue).def(0);
  c.prop("Align", &TFilerItem::FAlign, &TFilerItem::FAlign).def(taNone);
}

class TFilerThing : public TComponent {
  KBO_CLASS(TFilerThing, TComponent)
 public:
  using TComponent::TComponent;
  // The nested object and the collection belong to this component; FBuddy is only a reference and
  // is not freed here.
  ~TFilerThing() override {
    FreeAndNil(FSub);
    FreeAndNil(FItems);
  }
  void DefineProperties(TFiler& filer) override {
    TComponent::DefineProperties(filer);
    filer.DefineProperty(
        "Extra",
        [this](TReader& r) {
          // The record replaces the old numbers, so the vector is emptied before values are
          // appended.
          FExtra.clear();
          r.ReadListBegin();
          while (!r.EndOfList()) FExtra.push_back(r.ReadInteger());
          // Consumes the closing 00; left in the stream, it would be taken for the start of the
          // next record.
          r.ReadListEnd();
        },
        [this](TWriter& w) {
          w.WriteListBegin();
          for (int v : FExtra) w.WriteInteger(v);
          w.WriteListEnd();
        },
        !FExtra.empty());
    // Written as tag 0A, a 32-bit length and the raw bytes, so the content may hold zero bytes.
    filer.DefineBinaryProperty(
        "Blob", [this](TStream& s) { FBlob = s.ReadAll(); }, [this](TStream& s) { s.WriteBuffer(FBlob); },
        !FBlob.isEmpty());
  }
  int FCount = 7;
  TFilerAlign FAlign = taLeft;
  TFilerAligns FAligns;
  double FRatio = 0;
  QString FTitle;
  int64_t FBig = 0;
  bool FFlag = true;
  TFilerSub* FSub = new TFilerSub;
  // The collection is told which class to create, which is what lets the tests cast the result of
  // Add to TFilerItem.
  TCollection* FItems = new TCollection(TFilerItem::StaticClassInfo());
  TComponent* FBuddy = nullptr;
  std::vector<int> FExtra;
  QByteArray FBlob;
  int FReadOnly = 0;
};

KBO_CLASS_INFO(TFilerThing, c) {
  c.prop("Count", &TFilerThing::FCount, &TFilerThing::FCount).def(7);
  c.prop("Align", &TFilerThing::FAlign, &TFilerThing::FAlign).def(taLeft);
  // No default is given here, so even the empty set is written; Big and Items likewise appear in
  // the records of a fresh object.
  c.prop("Aligns", &TFilerThing::FAligns, &TFilerThing::FAligns);
  c.prop("Ratio", &TFilerThing::FRatio, &TFilerThing::FRatio);
  c.prop("Title", &TFilerThing::FTitle, &TFilerThing::FTitle);
  c.prop("Big", &TFilerThing::FBig, &TFilerThing::FBig);
  c.prop("Flag", &TFilerThing::FFlag, &TFilerThing::FFlag).def(true);
  c.prop("Sub", &TFilerThing::FSub, &TFilerThing::FSub);
  c.prop("Items", &TFilerThing::FItems, &TFilerThing::FItems);
  c.prop("Buddy", &TFilerThing::FBuddy, &TFilerThing::FBuddy);
  // Only a getter is given: the writer leaves the property out, and a record naming it is an error
  // for the reader.
  c.prop("ReadOnly", &TFilerThing::FReadOnly);
}

QByteArray Hex(const QByteArray& bytes) { return bytes.toHex().toUpper(); }

// The root decides how component references are named, and an ancestor suppresses properties that
// equal its own. Both are optional because plain values need neither.
QByteArray Written(const std::function<void(TWriter&)>& write, TComponent* root = nullptr,
                   TPersistent* ancestor = nullptr) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.SetRoot(root);
  writer.SetAncestor(ancestor);
  write(writer);
  return Hex(stream.Data());
}

// The records of the runtime's writer for a TFilerThing with its defaults,
// with everything set, and with everything set against an ancestor that
// differs in Count and Buddy only.
const QByteArray kDefaultRecords = "06416C69676E730B00034269670200054974656D730E00";
// The records follow the order of registration, with those from DefineProperties after an object's
// published ones: Sub.Data comes behind Sub.Caption, and Extra and Blob come last.
const QByteArray kAllRecords =
    "05436F756E74032C0105416C69676E07077461526967687406416C69676E730B0674614E6F6E6508746143656E74657200055261"
    "74"
    "696F0500000000000000A00040055469746C65060548656C6C6F034269671300F2052A0100000004466C616708085375622E5369"
    "7A"
    "6502030B5375622E43617074696F6E0603737562085375622E4461746102FE054974656D730E010743617074696F6E06036F6E65"
    "05"
    "56616C75650201000105416C69676E0708746143656E74657200000542756464790707506172746E657205457874726101020103"
    "E8"
    "030490EEFEFF0004426C6F620A0400000041420043";
const QByteArray kAncestorRecords =
    "05436F756E740208085375622E4461746102FE0542756464790707506172746E657205457874726101020103E8030490EEFEFF00"
    "04"
    "426C6F620A0400000041420043";

// An owner with the Thing to write and its Partner, set as the records above.
class FilerRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    Owner = new TComponent(nullptr);
    Partner = kbo::Create<TFilerThing>(Owner);
    Partner->SetName("Partner");
    Thing = kbo::Create<TFilerThing>(Owner);
    Thing->SetName("Thing");
  }
  // Thing, Partner and the objects made by ReadBack are created with this owner and go with it.
  void TearDown() override { TObject::Free(Owner); }

  // Moves the writable properties off their defaults, except Buddy, which the tests set
  // themselves. Items are appended, so a second call on the same object would double them.
  static void SetAll(TFilerThing* t) {
    t->FCount = 300;
    t->FAlign = taRight;
    t->FAligns = {taNone, taCenter};
    t->FRatio = 2.5;
    t->FTitle = "Hello";
    // Too large for 32 bits, which forces the eight-byte integer record.
    t->FBig = 5000000000;
    t->FFlag = false;
    t->FSub->FSize = 3;
    t->FSub->FCaption = "sub";
    t->FSub->FData = -2;
    auto* one = static_cast<TFilerItem*>(t->FItems->Add());
    one->FCaption = "one";
    one->FValue = 1;
    static_cast<TFilerItem*>(t->FItems->Add())->FAlign = taCenter;
    // These need one, two and four bytes, so a single list covers three integer sizes.
    t->FExtra = {1, 1000, -70000};
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    t->FBlob = QByteArray("AB\0C", 4);
  }

  // Reads the records into a fresh Thing of the owner and resolves references.
  TFilerThing* ReadBack(const QByteArray& hex, TReader::ErrorEvent onError = {}) {
    TFilerThing* t = kbo::Create<TFilerThing>(Owner);
    TMemoryStream stream(QByteArray::fromHex(hex));
    TReader reader(stream);
    reader.SetRoot(Owner);
    reader.OnError = onError;
    // Has to come before reading, since references met by ReadProperties are collected and only
    // assigned by FixupReferences.
    reader.BeginReferences();
    reader.ReadProperties(t);
    reader.FixupReferences();
    return t;
  }

  TComponent* Owner = nullptr;
  TFilerThing* Partner = nullptr;
  TFilerThing* Thing = nullptr;
};

}  // namespace

TEST(FilerExtended, ConvertsAsTheX87) {
  // Extended bytes and the double the x87 rounds them to.
  const struct {
    const char* Name;
    // Ten bytes, lowest first: a 64-bit significand with its leading 1 stored, then the sign and a
    // 15-bit exponent. 0000000000000080FF3F is 1.0.
    QByteArray Extended;
    // A double keeps 11 bits fewer, so a low part of 0x400 is exactly half a step. It stays at the
    // even 1.0, whereas 0xC00, one and a half steps, rounds up to two.
    uint64_t Double;
  } rows[] = {
      {"third", "ABAAAAAAAAAAAAAAFD3F", 0x3FD5555555555555},
      {"tie to even stays", "0004000000000080FF3F", 0x3FF0000000000000},
      {"tie to even rounds up", "000C000000000080FF3F", 0x3FF0000000000002},
      {"above a tie", "0104000000000080FF3F", 0x3FF0000000000001},
      {"carry into the exponent", "00FCFFFFFFFFFFFFFF3F", 0x4000000000000000},
      {"largest extended", "FFFFFFFFFFFFFFFFFE7F", 0x7FF0000000000000},
      {"rounds up to infinity", "00FCFFFFFFFFFFFFFE43", 0x7FF0000000000000},
      {"smallest normal extended", "00000000000000800100", 0},
      {"extended denormal", "01000000000000000000", 0},
      {"below double denormals", "0000000000100080C93B", 0},
      {"rounds down to zero", "00080000000000C0C83B", 0},
      {"half the smallest denormal", "0000000000000080CD3B", 1},
      {"above half the smallest denormal", "0100000000000080CD3B", 1},
      {"far below", "0000000000000080C03B", 0},
      {"rounds up to the smallest normal", "00FCFFFFFFFFFFFF003C", 0x0010000000000000},
      {"negative zero", "00000000000000000080", 0x8000000000000000},
      {"negative infinity", "0000000000000080FFFF", 0xFFF0000000000000},
      {"negative NaN", "00000000000000C0FFFF", 0xFFF8000000000000},
      {"NaN payload", "00080000000000C0FF7F", 0x7FF8000000000001},
      {"negative", "00000000000000A03EC0", 0xC3E4000000000000},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    kbo::Extended80 bytes;
    const QByteArray raw = QByteArray::fromHex(row.Extended);
    std::copy(raw.begin(), raw.end(), bytes.begin());
    // Bits are compared and not values, because 0.0 == -0.0 would hide a lost sign and a NaN never
    // equals itself.
    EXPECT_EQ(std::bit_cast<uint64_t>(kbo::ExtendedToDouble(bytes)), row.Double);
  }
  // Every double comes back unchanged, denormals and signs included.
  for (uint64_t bits :
       {uint64_t(1), uint64_t(0x000FFFFFFFFFFFFF), uint64_t(0x0000000123456789), uint64_t(0x8000000000000001),
        uint64_t(0x7FEFFFFFFFFFFFFF), uint64_t(0x3FB999999999999A), uint64_t(0x7FF0000000000000),
        uint64_t(0xFFF4000000000000)}) {
    SCOPED_TRACE(bits);
    // Extended has room for every double, so the way there and back may not change a bit, apart
    // from the quiet bit 0x0008000000000000 set in a signalling NaN.
    const uint64_t back =
        std::bit_cast<uint64_t>(kbo::ExtendedToDouble(kbo::DoubleToExtended(std::bit_cast<double>(bits))));
    // A signalling NaN comes back quiet, as from the x87.
    EXPECT_EQ(back, bits == 0xFFF4000000000000 ? 0xFFFC000000000000 : bits);
  }
}

namespace {

// One value: how it is written, the runtime's bytes, and what reads it back.
struct ValueCase {
  const char* Name;
  std::function<void(TWriter&)> Write;
  QByteArray Hex;
  std::function<void(TReader&)> Read;
};

// Each case serves two tests: one compares the written bytes, the other reads and skips the same
// bytes. A wrong byte string therefore shows up in both directions.
std::vector<ValueCase> ValueCases() {
  // An integer takes the smallest signed size that holds it: 127 fits one byte (02), 128 needs two
  // (03), 32768 four (04) and 2147483648 eight (13).
  auto integer = [](int64_t v, const char* hex) {
    // The value is captured by copy, because the functions run after this helper has returned.
    return ValueCase{"integer", [v](TWriter& w) { w.WriteInteger(v); }, hex,
                     [v](TReader& r) { EXPECT_EQ(r.ReadInt64(), v); }};
  };
  auto real = [](const char* name, double v, const char* hex) {
    return ValueCase{
        name, [v](TWriter& w) { w.WriteFloat(v); }, hex,
        [v](TReader& r) { EXPECT_EQ(std::bit_cast<uint64_t>(r.ReadFloat()), std::bit_cast<uint64_t>(v)); }};
  };
  // Tag 06 has a one-byte length and ends at 255 bytes; from 256 on tag 0C with a four-byte length
  // is used. The length counts UTF-8 bytes, so two characters can give 3.
  auto text = [](const char* name, QString v, const QByteArray& hex) {
    return ValueCase{name, [v](TWriter& w) { w.WriteString(v); }, hex,
                     [v](TReader& r) { EXPECT_EQ(r.ReadString(), v); }};
  };
  // What is read can differ from what was written: nil, False, True and Null have tags of their
  // own without text, so "TRUE" comes back as "True".
  auto ident = [](const char* name, QString written, const char* hex, QString read) {
    return ValueCase{name, [written](TWriter& w) { w.WriteIdent(written); }, hex,
                     [read](TReader& r) { EXPECT_EQ(r.ReadIdent(), read); }};
  };
  // The cases keep a reference to this object and run after the function has ended, so EnumOf has
  // to return something that lives on, not a temporary.
  const kbo::EnumInfo& aligns = kbo::EnumOf<TFilerAlign>();
  const QString wide = QString(QChar(0xE4)) + u'b' + QChar(0x20AC);
  // The numbers sit on both sides of each change of encoding. In the set case 1 | 4 | 8 is 13, the
  // ordinals 0, 2 and 3, written as the names taNone, taRight and taCenter and closed by an empty
  // name.
  return {
      {"list",
       [](TWriter& w) {
         w.WriteListBegin();
         w.WriteListEnd();
       },
       "0100",
       [](TReader& r) {
         r.ReadListBegin();
         EXPECT_TRUE(r.EndOfList());
         r.ReadListEnd();
       }},
      integer(0, "0200"),
      integer(127, "027F"),
      integer(-128, "0280"),
      integer(128, "038000"),
      integer(-129, "037FFF"),
      integer(32767, "03FF7F"),
      integer(-32768, "030080"),
      integer(32768, "0400800000"),
      integer(-32769, "04FF7FFFFF"),
      integer(2147483647, "04FFFFFF7F"),
      integer(-2147483648LL, "0400000080"),
      integer(2147483648LL, "130000008000000000"),
      integer(-2147483649LL, "13FFFFFF7FFFFFFFFF"),
      integer(std::numeric_limits<int64_t>::max(), "13FFFFFFFFFFFFFF7F"),
      integer(std::numeric_limits<int64_t>::min(), "130000000000000080"),
      real("zero", 0.0, "0500000000000000000000"),
      real("negative zero", -0.0, "0500000000000000000080"),
      real("one", 1, "050000000000000080FF3F"),
      real("1.5", 1.5, "0500000000000000C0FF3F"),
      real("-2.75", -2.75, "0500000000000000B000C0"),
      real("0.1", 0.1, "0500D0CCCCCCCCCCCCFB3F"),
      real("1/3", 1.0 / 3, "0500A8AAAAAAAAAAAAFD3F"),
      real("largest double", std::numeric_limits<double>::max(), "0500F8FFFFFFFFFFFFFE43"),
      real("smallest normal", std::numeric_limits<double>::min(), "050000000000000080013C"),
      real("smallest denormal", std::numeric_limits<double>::denorm_min(), "050000000000000080CD3B"),
      real("denormal", 1e-310, "0500005831875B4493F93B"),
      real("infinity", HUGE_VAL, "050000000000000080FF7F"),
      real("negative infinity", -HUGE_VAL, "050000000000000080FFFF"),
      real("negative NaN", std::bit_cast<double>(uint64_t(0xFFF8000000000000)), "0500000000000000C0FFFF"),
      {"single", [](TWriter& w) { w.WriteSingle(-0.1f); }, "0FCDCCCCBD",
       [](TReader& r) { EXPECT_EQ(r.ReadSingle(), -0.1f); }},
      {"currency", [](TWriter& w) { w.WriteCurrency(Currency::FromScaled(123456)); }, "1040E2010000000000",
       [](TReader& r) { EXPECT_EQ(r.ReadCurrency(), Currency::FromScaled(123456)); }},
      {"negative currency", [](TWriter& w) { w.WriteCurrency(Currency::FromScaled(-10000)); },
       "10F0D8FFFFFFFFFFFF", [](TReader& r) { EXPECT_EQ(r.ReadCurrency(), Currency::FromScaled(-10000)); }},
      // The whole range, to the last digit.
      {"highest currency", [](TWriter& w) { w.WriteCurrency(Currency::FromScaled(INT64_MAX)); },
       "10FFFFFFFFFFFFFF7F", [](TReader& r) { EXPECT_EQ(r.ReadCurrency().Scaled, INT64_MAX); }},
      {"lowest currency", [](TWriter& w) { w.WriteCurrency(Currency::FromScaled(INT64_MIN)); },
       "100000000000000080", [](TReader& r) { EXPECT_EQ(r.ReadCurrency().Scaled, INT64_MIN); }},
      {"date", [](TWriter& w) { w.WriteDate(45000.5); }, "110000000010F9E540",
       [](TReader& r) { EXPECT_EQ(r.ReadDate(), 45000.5); }},
      text("empty string", "", "0600"),
      text("string", "abc", "0603616263"),
      text("UTF-8 string", QString(QChar(0xE4)) + u'b', "0603C3A462"),
      text("255 bytes", QString(255, u'x'), "06FF" + QByteArray("78").repeated(255)),
      text("256 bytes", QString(256, u'x'), "0C00010000" + QByteArray("78").repeated(256)),
      {"wide string", [wide](TWriter& w) { w.WriteWideString(wide); }, "1203000000E4006200AC20",
       [wide](TReader& r) { EXPECT_EQ(r.ReadWideString(), wide); }},
      {"Unicode string", [](TWriter& w) { w.WriteUnicodeString(QStringLiteral("\u00E4b")); },
       "1502000000E4006200", [](TReader& r) { EXPECT_EQ(r.ReadString(), QStringLiteral("\u00E4b")); }},
      ident("identifier", "alLeft", "0706616C4C656674", "alLeft"),
      ident("nil", "nil", "0D", "nil"),
      ident("false", "False", "08", "False"),
      ident("true", "TRUE", "09", "True"),
      ident("null", "null", "00", "Null"),
      {"booleans",
       [](TWriter& w) {
         // Two values in one case: this is why the skipping test loops to the end of the stream
         // and does not skip just once.
         w.WriteBoolean(false);
         w.WriteBoolean(true);
       },
       "0809",
       [](TReader& r) {
         EXPECT_FALSE(r.ReadBoolean());
         EXPECT_TRUE(r.ReadBoolean());
       }},
      {"empty set", [&aligns](TWriter& w) { w.WriteSet(0, aligns); }, "0B00",
       [&aligns](TReader& r) { EXPECT_EQ(r.ReadSet(aligns), 0u); }},
      {"set", [&aligns](TWriter& w) { w.WriteSet(1 | 4 | 8, aligns); },
       "0B0674614E6F6E65077461526967687408746143656E74657200",
       [&aligns](TReader& r) { EXPECT_EQ(r.ReadSet(aligns), 13u); }},
  };
}

}  // namespace

TEST(FilerValues, WritesEveryTagAsTheRuntime) {
  for (const ValueCase& c : ValueCases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Written(c.Write), c.Hex);
  }
}

TEST(FilerValues, ReadsAndSkipsEveryTag) {
  for (const ValueCase& c : ValueCases()) {
    SCOPED_TRACE(c.Name);
    TMemoryStream stream(QByteArray::fromHex(c.Hex));
    TReader reader(stream);
    c.Read(reader);
    // Reading has to use up exactly the bytes of the case, since a byte too many or too few would
    // misplace whatever follows.
    EXPECT_EQ(stream.Position(), stream.Size());
    // Skipped, each value ends where the next begins.
    stream.SetPosition(0);
    while (stream.Position() < stream.Size()) reader.SkipValue();
    EXPECT_EQ(stream.Position(), stream.Size());
  }
}

TEST(FilerValues, ReadsOtherFormsOfAValue) {
  const struct {
    const char* Name;
    QByteArray Hex;
    std::function<void(TReader&)> Read;
  } rows[] = {
      {"UTF-8 string", "1403000000C3A462",
       [](TReader& r) { EXPECT_EQ(r.ReadString(), QStringLiteral("\u00E4b")); }},
      {"wide string as string", "1201000000E400",
       [](TReader& r) { EXPECT_EQ(r.ReadString(), QStringLiteral("\u00E4")); }},
      {"float from an integer", "13FFFFFF7FFFFFFFFF",
       [](TReader& r) { EXPECT_EQ(r.ReadFloat(), -2147483649.0); }},
      {"date from an integer", "0301A0", [](TReader& r) { EXPECT_EQ(r.ReadDate(), -24575.0); }},
      {"set from an integer", "0205",
       [](TReader& r) { EXPECT_EQ(r.ReadSet(kbo::EnumOf<TFilerAlign>()), 5u); }},
      {"character of two", "06026162", [](TReader& r) { EXPECT_THROW(r.ReadChar(), EReadError); }},
  };
  // The readers accept related kinds: the two bytes 01 A0 are the signed number -24575 and serve
  // as a date, and the integer 5 read as a set means ordinals 0 and 2.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    TMemoryStream stream(QByteArray::fromHex(row.Hex));
    TReader reader(stream);
    row.Read(reader);
  }
  // Each reader refuses a value of another kind.
  TMemoryStream stream(QByteArray::fromHex("0603616263"));
  TReader reader(stream);
  // Tag 06 announces a string, which is not converted even where an integer is wanted.
  EXPECT_THROW(reader.ReadInteger(), EReadError);
}

TEST(FilerValues, RefusesWhatCannotBeReadBack) {
  TMemoryStream stream;
  TWriter writer(stream);
  // An identifier has a one-byte length, so 255 is the longest that fits.
  EXPECT_THROW(writer.WriteIdent(QString(256, u'a')), EWriteError);
  // The enumeration has ordinals 0 to 3; bit 4 has no name that could be written.
  EXPECT_THROW(writer.WriteSet(uint64_t(1) << 4, kbo::EnumOf<TFilerAlign>()), EWriteError);
}

TEST(FilerValues, SkipsNestedStructures) {
  // A list holding a collection (one item with an order value, a string and
  // a list of a set, binary data and a wide string) and an Int64; then 2A.
  // Blanks in hexadecimal are ignored.
  const QByteArray hex =
      "01 0E 0203 01 0143 060178 014E 01 0B014100 0A020000000102 12010000004100 00 00 00"
      " 13 0100000000000000 00 2A";
  TMemoryStream stream(QByteArray::fromHex(hex));
  TReader reader(stream);
  // A single call must cross the whole outer list. The three zeros in a row close the inner list,
  // the item and the collection; the zero after the Int64 closes the outer list.
  reader.SkipValue();
  // Only the final 2A is left, so the skip neither stopped early at an inner 00 nor ran on.
  EXPECT_EQ(stream.Position(), stream.Size() - 1);
}

TEST_F(FilerRecords, WritesPropertiesAsTheRuntime) {
  auto props = [this](TWriter& w) { w.WriteProperties(Thing); };
  EXPECT_EQ(Written(props, Owner), kDefaultRecords);
  SetAll(Thing);
  Thing->FBuddy = Partner;
  EXPECT_EQ(Written(props, Owner), kAllRecords);

  // Partner now serves as ancestor: equal published values drop out, leaving Count, which is 8
  // against 300, and Buddy, which Partner lacks.
  SetAll(Partner);
  // Data, Extra and Blob are cleared in the ancestor, yet their conditions look only at the object
  // being written, so Thing's records for them remain.
  Partner->FSub->FData = 0;
  Partner->FExtra.clear();
  Partner->FBlob.clear();
  Thing->FCount = 8;
  EXPECT_EQ(Written(props, Owner, Partner), kAncestorRecords);
}

TEST_F(FilerRecords, ReadsPropertiesBack) {
  TFilerThing* t = ReadBack(kAllRecords);
  EXPECT_EQ(t->FCount, 300);
  EXPECT_EQ(t->FAlign, taRight);
  EXPECT_EQ(t->FAligns, TFilerAligns({taNone, taCenter}));
  EXPECT_EQ(t->FRatio, 2.5);
  EXPECT_EQ(t->FTitle, "Hello");
  EXPECT_EQ(t->FBig, 5000000000);
  EXPECT_FALSE(t->FFlag);
  EXPECT_EQ(t->FSub->FSize, 3);
  EXPECT_EQ(t->FSub->FCaption, "sub");
  EXPECT_EQ(t->FSub->FData, -2);
  ASSERT_EQ(t->FItems->Count(), 2);
  auto* one = static_cast<TFilerItem*>(t->FItems->Items(0));
  auto* two = static_cast<TFilerItem*>(t->FItems->Items(1));
  EXPECT_EQ(one->FCaption, "one");
  EXPECT_EQ(one->FValue, 1);
  EXPECT_EQ(two->FAlign, taCenter);
  // The record holds just the name "Partner"; the pointer shows that it was looked up under the
  // root.
  EXPECT_EQ(t->FBuddy, Partner);
  EXPECT_EQ(t->FExtra, std::vector<int>({1, 1000, -70000}));
  EXPECT_EQ(t->FBlob, QByteArray("AB\0C", 4));

  // Written again, the same records.
  EXPECT_EQ(Written([t](TWriter& w) { w.WriteProperties(t); }, Owner), kAllRecords);
}

TEST_F(FilerRecords, ResolvesReferencesOnlyOnFixup) {
  auto* panel = new TComponent(Owner);
  panel->SetName("Panel");
  auto* inner = new TComponent(panel);
  inner->SetName("Inner");
  const struct {
    // The rows cover a name in another letter case, a path through nested components, the word
    // Owner for the root itself, and a name that does not exist, which leaves the old value.
    QString Name;
    TComponent* Expected;
  } rows[] = {{"partner", Partner}, {"Panel.Inner", inner}, {"Owner", Owner}, {"Nobody", Thing}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name.toStdString());
    // Starting from a known value makes it visible whether reading or the fixup changed the
    // reference.
    Thing->FBuddy = Thing;
    TMemoryStream stream;
    TWriter writer(stream);
    // Writes a single Buddy record with any name, including one that no component has. The reading
    // function is empty, as a writer does not need it.
    writer.DefineProperty(
        "Buddy", {}, [&](TWriter& w) { w.WriteIdent(row.Name); }, true);
    stream.SetPosition(0);
    TReader reader(stream);
    reader.SetRoot(Owner);
    reader.BeginReferences();
    reader.ReadProperties(Thing);
    // Still the old value: a name may refer to a component that is read later, so nothing is
    // assigned yet.
    EXPECT_EQ(Thing->FBuddy, Thing);
    reader.FixupReferences();
    EXPECT_EQ(Thing->FBuddy, row.Expected);
  }
  // A reference is written as seen from the root.
  Thing->FBuddy = inner;
  EXPECT_EQ(Written([this](TWriter& w) { w.WriteProperty(Thing, *Thing->ClassType().FindProperty("Buddy")); },
                    Owner),
            "05427564647907" + Hex("\x0BPanel.Inner"));
}

TEST_F(FilerRecords, UnknownRecordsAreSkippedWhenAsked) {
  // Count 5, Bogus (a list of a string and a set), Sub.Nope.X 1, Title "t".
  const QByteArray hex =
      "05436F756E740205 05426F677573 01 060178 0B014100 00 0A5375622E4E6F70652E580201 055469746C65060174";
  QStringList seen;
  TMemoryStream stream(QByteArray::fromHex(hex));
  TReader reader(stream);
  reader.OnPropertyNotFound = [&](TReader&, TPersistent* instance, QString& name, bool isPath, bool& handled,
                                  bool& skip) {
    // For Sub.Nope.X the handler gets the nested object and just the part that failed, Nope;
    // isPath tells that more of the name follows.
    seen << instance->ClassName() + u':' + name + (isPath ? QStringLiteral("/path") : QString());
    // With skip set the reader passes over the value, whatever its structure, and goes on with the
    // next record.
    handled = skip = true;
  };
  reader.ReadProperties(Thing);
  EXPECT_EQ(seen, QStringList({"TFilerThing:Bogus", "TFilerSub:Nope/path"}));
  EXPECT_EQ(Thing->FCount, 5);
  EXPECT_EQ(Thing->FTitle, "t");

  // Without the handler an unknown record fails.
  stream.SetPosition(0);
  TReader strict(stream);
  try {
    // Count is read first and succeeds; the error comes at Bogus and names both the component and
    // the property.
    strict.ReadProperties(Thing);
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Error reading Thing.Bogus: Unknown property: \"Bogus\"");
  }
}

TEST_F(FilerRecords, RenamedRecordsReadIntoTheNewProperty) {
  TMemoryStream stream(QByteArray::fromHex("084F6C64436F756E7402090474616C6C0203"));  // OldCount 9, tall 3
  TReader reader(stream);
  reader.OnPropertyNotFound = [](TReader&, TPersistent*, QString& name, bool, bool& handled, bool& skip) {
    if (name == "OldCount") {
      // The name is passed by reference: with handled set and skip left false, the reader looks up
      // the changed name and reads the value there.
      name = "Count";
      handled = true;
    } else {
      // Setting skip alone is enough to pass over the record for "tall".
      skip = true;
    }
  };
  reader.ReadProperties(Thing);
  EXPECT_EQ(Thing->FCount, 9);
}

TEST_F(FilerRecords, HandledErrorsSkipTheRecordAndReadOn) {
  // Each bad record is followed by Count 5.
  const struct {
    const char* Name;
    QByteArray Hex;
    QString Message;
  } rows[] = {
      {"unknown enumeration value", "05416C69676E070874614D6964646C65",
       "Error reading Thing.Align: Invalid value for property"},
      {"value of another kind", "05416C69676E0603616263",
       "Error reading Thing.Align: Invalid value for property"},
      {"read-only property", "08526561644F6E6C790401000000",
       "Error reading Thing.ReadOnly: Property is read-only"},
      {"unknown set member", "06416C69676E730B0674614E6F6E650378797A0674614C65667400",
       "Error reading Thing.Aligns: Invalid value for property"},
      {"path through a non-object", "08436F756E742E4E6F0201",
       "Error reading Thing.Count.No: Invalid property path"},
      {"binary property of another kind", "04426C6F620201",
       "Error reading Thing.Blob: Invalid value for property"},
      {"bad collection item", "054974656D730E01054F7468657202010000",
       "Error reading Thing.Items: Error reading TFilerItem.Other: Unknown property: \"Other\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    // Reset for each row, so that the 5 checked below can only come from the record behind the bad
    // one.
    Thing->FCount = 7;
    QStringList messages;
    TMemoryStream stream(QByteArray::fromHex(row.Hex + "05436F756E740205"));
    TReader reader(stream);
    reader.OnError = [&](TReader&, const QString& message, bool& handled) {
      messages << message;
      // A bad item is reported twice, first for the item and then for Thing.Items. The first
      // report is declined so that the error travels outwards; the second, with two messages
      // collected, is accepted.
      handled = messages.size() > 1 || !message.contains("TFilerItem");
    };
    reader.ReadProperties(Thing);
    // For the collection row the last message wraps the item's message, showing the path of the
    // error from outside to inside.
    EXPECT_EQ(messages.last(), row.Message);
    EXPECT_EQ(Thing->FCount, 5);
  }
}

TEST_F(FilerRecords, DamagedDataRaisesReadError) {
  // Every cut of the records, and every byte changed, either reads or raises
  // EReadError, also when all errors are handled.
  const QByteArray all = QByteArray::fromHex(kAllRecords);
  // Only EReadError is caught, so an exception of another type escapes and fails the test. No
  // result is checked, because some damaged records can still be read.
  auto readsOrRaises = [this](const QByteArray& bytes, bool handleAll) {
    TFilerThing* t = kbo::Create<TFilerThing>(Owner);
    TMemoryStream stream(bytes);
    TReader reader(stream);
    reader.SetRoot(Owner);
    if (handleAll) reader.OnError = [](TReader&, const QString&, bool& handled) { handled = true; };
    try {
      reader.ReadProperties(t);
      reader.FixupReferences();
    } catch (const EReadError&) {
    }
    // Runs after success and error alike, which keeps the many objects of the loops below from
    // piling up under Owner.
    TObject::Free(t);
  };
  for (qsizetype n = 0; n < all.size(); ++n) {
    readsOrRaises(all.left(n), false);
    readsOrRaises(all.left(n), true);
    // 00 ends lists and names, 01 and 0E open a list and a collection, and 7F and FF turn lengths
    // into huge or negative ones.
    for (char b : {'\x00', '\x01', '\x0E', '\x7F', '\xFF'}) {
      QByteArray changed = all;
      changed[n] = b;
      readsOrRaises(changed, true);
    }
  }

  // In these rows the end of the value cannot be found, so there is no next record to go on with.
  // Lengths beyond the data must be refused, and 100000 open lists must end in an error and not
  // exhaust the stack.
  const struct {
    const char* Name;
    QByteArray Hex;
  } rows[] = {
      {"cut inside a value", "05436F756E7404010203"},
      {"cut inside a name", "05436F75"},
      {"long string beyond the end", "055469746C650CFFFFFF7F41"},
      {"negative length", "04426C6F620AFFFFFFFF"},
      {"wide string beyond the end", "055469746C6512FFFFFF3F"},
      {"unknown tag", "05426F67757363"},
      {"list without its end", "05426F6775730102010201"},
      {"lists nested without end", "05426F677573" + QByteArray("01").repeated(100000)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    for (bool handleAll : {false, true}) {
      TMemoryStream stream(QByteArray::fromHex(row.Hex));
      TReader reader(stream);
      reader.OnError = [](TReader&, const QString&, bool& handled) { handled = true; };
      reader.OnPropertyNotFound = [](TReader&, TPersistent*, QString&, bool, bool& handled, bool& skip) {
        handled = skip = true;
      };
      if (!handleAll) reader.OnError = nullptr;
      // Raised even though the handlers accept everything: handling an error means skipping the
      // value, and here the skip itself fails.
      EXPECT_THROW(reader.ReadProperties(Thing), EReadError);
      EXPECT_LE(stream.Position(), stream.Size());
    }
  }
}

TEST_F(FilerRecords, StringEventSeesEveryStringProperty) {
  TMemoryStream stream(
      QByteArray::fromHex("055469746C650603616263"
                          "0B5375622E43617074696F6E060178"));
  TReader reader(stream);
  QStringList seen;
  reader.OnReadStringProperty = [&](TReader&, TPersistent*, const kbo::PropInfo& prop, QString& content) {
    // A nested property reports its own name, so Sub.Caption arrives as Caption.
    seen << prop.Name + u'=' + content;
    // The content is passed by reference, and the changed text is what gets stored in the
    // property.
    content = content.toUpper();
  };
  reader.ReadProperties(Thing);
  EXPECT_EQ(seen, QStringList({"Title=abc", "Caption=x"}));
  EXPECT_EQ(Thing->FTitle, "ABC");
  EXPECT_EQ(Thing->FSub->FCaption, "X");
}

TEST(FilerStrings, StringListsWriteTheirLinesAsAList) {
  TStringList list;
  list.Add("a");
  list.Add("bc");
  const QByteArray hex = Written([&](TWriter& w) { w.WriteProperties(&list); });
  // One record named Strings: a list opened by 01, the strings "a" and "bc" with tag 06, and the
  // closing 00.
  EXPECT_EQ(hex, "07537472696E6773010601610602626300");
  TStringList same;
  same.Assign(&list);
  // A list equal to its ancestor writes nothing at all, not even an empty record.
  EXPECT_EQ(Written([&](TWriter& w) { w.WriteProperties(&list); }, nullptr, &same), "");

  TStringList back;
  // An old line is present beforehand, to show that reading replaces the content and does not
  // append to it.
  back.Add("old");
  TMemoryStream stream(QByteArray::fromHex(hex));
  TReader reader(stream);
  reader.ReadProperties(&back);
  EXPECT_EQ(back.ToQStringList(), QStringList({"a", "bc"}));
}
