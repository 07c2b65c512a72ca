// The binary property records that TWriter writes and TReader reads: per
// property its name (a length byte and the bytes), a value tag and the value,
// numbers little-endian.
#pragma once

#include <cstdint>

enum TValueType : uint8_t {
  vaNull,  // ends a list, a collection or a set; also the identifier Null
  vaList,  // values up to a vaNull
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,  // 10-byte x87 extended
  vaString,    // length byte, bytes
  vaIdent,     // length byte, bytes
  vaFalse,
  vaTrue,
  vaBinary,   // 4-byte length, bytes
  vaSet,      // member names, each a length byte and bytes, then an empty name
  vaLString,  // 4-byte length, bytes
  vaNil,
  vaCollection,  // per item vaList, its property records, vaNull; then vaNull
  vaSingle,
  vaCurrency,  // int64 scaled by 10000
  vaDate,      // double
  vaWString,   // 4-byte length in UTF-16 units, 2 bytes a unit
  vaInt64,
  vaUTF8String,  // 4-byte length, bytes
  vaUString,     // as vaWString
};

// The last tag the reader knows.
constexpr uint8_t kLastValueType = vaUString;
