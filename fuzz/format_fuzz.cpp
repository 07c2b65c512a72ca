// Format strings from outside: Format with a few arguments of every kind,
// FormatFloat and FormatDateTime with a value from the input.
#include <vector>

#include "fuzz/kboFuzz.h"
#include "platform/values/kboSysUtils.h"
#include "platform/values/kboVariant.h"

namespace {

Variant FormatArgument(kbofuzz::Input& input) {
  switch (input.Byte() % 8) {
    case 0:
      return Variant(input.Int(INT32_MIN, INT32_MAX));
    case 1:
      return Variant(int64_t(input.Int(INT32_MIN, INT32_MAX)) * 0x10001);
    case 2:
      return Variant(input.Double());
    case 3:
      return Variant::FromCurrency(double(input.Int(-1000000, 1000000)) / 7);
    case 4:
      return Variant::FromDate(double(input.Int(-700000, 3000000)) / 3);
    case 5:
      return Variant(QString::fromUtf8("t\xC3\xA9xt \xF0\x9F\x98\x80"));
    case 6:
      return Null();
    default:
      return Variant(input.Byte() & 1);
  }
}

}  // namespace

KBO_FUZZ_TARGET(format, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  try {
    switch (input.Byte() % 3) {
      case 0: {
        std::vector<Variant> args;
        for (int n = input.Byte() % 5; n > 0; --n) args.push_back(FormatArgument(input));
        Format(input.RestText(), args);
        break;
      }
      case 1: {
        const double value = input.Double();
        FormatFloat(input.RestText(), value);
        break;
      }
      default: {
        // Day counts of the years 1 to 9999, with a time of day.
        const double dt = input.Int(-693593, 2958465) + input.Int(0, 86399999) / 86400000.0;
        FormatDateTime(input.RestText(), dt);
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
