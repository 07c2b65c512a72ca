// TStream, TFileStream and TMemoryStream for scripts. Buffers are the
// script strings' bytes as they stand, never converted.
#include <algorithm>
#include <cstdint>

#include "platform/io/kboStreams.h"
#include "script/classes/zq_iclassesmembers.h"
#include "script/core/zq_iitems.h"
#include "script/core/zq_ilimits.h"
#include "script/files/zq_ifileaccess.h"
#include "script/tools/zq_itools.h"

namespace zq_iclassesrtti {

namespace {

// Reads up to Count bytes in steps, so that a large count costs only the
// memory of what the stream holds.
QByteArray ReadUpTo(TStream& stream, int64_t count) {
  constexpr int64_t kStep = 65536;
  QByteArray bytes;
  while (bytes.size() < count) {
    const int64_t want = std::min<int64_t>(count - bytes.size(), kStep);
    const qsizetype at = bytes.size();
    bytes.resize(at + qsizetype(want));
    const int64_t got = stream.Read(bytes.data() + at, want);
    bytes.resize(at + qsizetype(std::clamp<int64_t>(got, 0, want)));
    if (got < want) break;
  }
  return bytes;
}

// What a stream holds from its position on.
int64_t Remaining(TStream& stream) { return std::max<int64_t>(stream.Size() - stream.Position(), 0); }

void CheckStreamSize(int64_t size) {
  zqCheckScriptSize(size, zqScriptLimits().StreamBytes, "A memory stream", "bytes");
}

// A write of Count bytes at the position: a memory stream may not grow past
// the cap (a file grows on disk, with the user's consent).
void CheckGrowth(TStream& stream, int64_t count) {
  if (!kbo::As<TMemoryStream>(&stream) || count <= 0) return;
  const int64_t position = stream.Position();
  const int64_t end = count > INT64_MAX - position ? INT64_MAX : position + count;
  CheckStreamSize(end);
}

TSeekOrigin OriginOf(int origin) {
  switch (origin) {
    case 0:
      return soBeginning;
    case 1:
      return soCurrent;
    case 2:
      return soEnd;
    default:
      throw EzqScriptError(QStringLiteral("%1 is no seek origin (0, 1 or 2)").arg(origin));
  }
}

}  // namespace

Variant CallStream(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& stream = Self<TStream>(instance);
  if (name == u"READ") {
    // A negative count reads nothing.
    const int64_t count = std::max<int64_t>(caller->ParamValue(1).AsInt64(), 0);
    zqCheckTextSize(std::min(count, Remaining(stream)));
    const QByteArray bytes = ReadUpTo(stream, count);
    caller->SetParamValue(0, Variant::FromUtf8(bytes));
    return zqIntToVariant(bytes.size());
  }
  if (name == u"WRITE") {
    // A count beyond the buffer, or below 0, takes what the buffer has.
    const QByteArray bytes = caller->ParamValue(0).AsUtf8();
    const int64_t count = std::clamp<int64_t>(caller->ParamValue(1).AsInt64(), 0, bytes.size());
    CheckGrowth(stream, count);
    return zqIntToVariant(stream.Write(bytes.constData(), count));
  }
  if (name == u"SEEK")
    return zqIntToVariant(stream.Seek(caller->ParamValue(0).AsInt64(), OriginOf(IntArg(caller, 1))));
  if (name == u"COPYFROM") {
    const int64_t count = caller->ParamValue(1).AsInt64();
    if (count < 0) return zqIntToVariant(0);
    auto& source = Required<TStream>(caller, 0);
    CheckGrowth(stream, count == 0 ? source.Size() : count);
    return zqIntToVariant(stream.CopyFrom(source, count));
  }
  return 0;
}

Variant GetStream(TObject* instance, const QString& name) {
  auto& stream = Self<TStream>(instance);
  if (name == u"POSITION") return zqIntToVariant(stream.Position());
  if (name == u"SIZE") return zqIntToVariant(stream.Size());
  return 0;
}

void SetStream(TObject* instance, const QString& name, const Variant& value) {
  if (name == u"POSITION") Self<TStream>(instance).SetPosition(value.AsInt64());
}

Variant CallFileStream(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  if (name != u"CREATE") return 0;
  auto& stream = Self<TFileStream>(instance);
  const uint16_t mode = uint16_t(IntArg(caller, 1));
  const bool creates = (mode & fmCreate) == fmCreate;
  const int access = mode & 3;
  // Opening to read and write needs both.
  const bool reads = !creates && access != fmOpenWrite;
  const bool writes = creates || access == fmOpenWrite || access == fmOpenReadWrite;
  QString path;
  if (reads) path = zqCheckFileAccess(ScriptOf(caller), StrArg(caller, 0), TzqFileAccessKind::Read);
  if (writes) path = zqCheckFileAccess(ScriptOf(caller), StrArg(caller, 0), TzqFileAccessKind::Write);
  stream.Open(path, mode);
  return zqObjectToVariant(instance);
}

Variant CallMemoryStream(TObject* instance, const QString& name, TzqMethodHelper* caller) {
  auto& stream = Self<TMemoryStream>(instance);
  if (name == u"CLEAR") stream.Clear();
  if (name == u"LOADFROMSTREAM") {
    auto& source = Required<TStream>(caller, 0);
    CheckStreamSize(source.Size());
    stream.LoadFromStream(source);
  }
  if (name == u"LOADFROMFILE") {
    TFileStream file(zqCheckFileAccess(ScriptOf(caller), StrArg(caller, 0), TzqFileAccessKind::Read),
                     fmOpenRead | fmShareDenyWrite);
    CheckStreamSize(file.Size());
    stream.LoadFromStream(file);
  }
  if (name == u"SAVETOSTREAM") {
    auto& target = Required<TStream>(caller, 0);
    CheckGrowth(target, stream.Size());
    stream.SaveToStream(target);
  }
  if (name == u"SAVETOFILE")
    stream.SaveToFile(zqCheckFileAccess(ScriptOf(caller), StrArg(caller, 0), TzqFileAccessKind::Write));
  return 0;
}

}  // namespace zq_iclassesrtti
