// The functions of the scripts' system library on outside values: the input
// names a function, then gives each parameter a text, a number, a date, Null
// or an array of numbers. Edit masks, format texts, date texts and the sizes
// that SetLength and VarArrayCreate are asked for come from here.
#include <vector>

#include "fuzz/kboFuzz.h"
#include "platform/kernel/kboClasses.h"
#include "script/core/zq_iclasses.h"
#include "script/core/zq_iinterpreter.h"

namespace {

// The bytes up to the next 0 (or the end).
QByteArray Piece(kbofuzz::Input& input) {
  QByteArray piece;
  for (uint8_t b = input.Byte(); b != 0; b = input.Byte()) piece.append(char(b));
  return piece;
}

Variant SysArgument(kbofuzz::Input& input) {
  switch (input.Byte() % 6) {
    case 0:
      return Variant::FromUtf8(Piece(input));
    case 1:
      return Variant(input.Int(INT32_MIN, INT32_MAX));
    case 2:
      return Variant(input.Double());
    case 3:
      return Variant::FromDate(input.Int(-693593, 2958465) + input.Int(0, 86399999) / 86400000.0);
    case 4:
      return Null();
    default: {
      std::vector<Variant> items;
      for (int n = input.Byte() % 9; n > 0; --n) items.push_back(input.Int(INT32_MIN, INT32_MAX));
      return VarArrayOf(items);
    }
  }
}

TzqScript* SysLibrary() {
  // Never freed: every input calls into it.
  static TzqScript* script = [] {
    TzqScript* s = kbo::Create<TzqScript>(nullptr);
    s->AddRTTI();
    return s;
  }();
  return script;
}

}  // namespace

KBO_FUZZ_TARGET(sysfuncs, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  auto* function = kbo::As<TzqMethodHelper>(SysLibrary()->Find(QString::fromUtf8(Piece(input))));
  // ShowMessage would wait for the user.
  if (!function || function->UppercaseName == QLatin1String("SHOWMESSAGE")) return 0;
  try {
    for (int i = 0; i < function->Count(); ++i) function->Params(i)->Value = SysArgument(input);
    function->GetValue();
  } catch (const Exception&) {
  }
  return 0;
}
