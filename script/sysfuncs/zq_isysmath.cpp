// The mathematical functions. Round and Trunc give the low 32 bits of the
// 64-bit result as a signed integer; a value with no 64-bit result (out of
// range, an infinity, NaN) raises instead.
#include <cmath>
#include <numbers>

#include "platform/values/kboMath.h"
#include "script/sysfuncs/zq_isysargs.h"
#include "script/sysfuncs/zq_isysfunctions.h"

using namespace zqsys;

namespace {

Variant Low32(int64_t value) { return Variant(int32_t(uint32_t(uint64_t(value)))); }

// A result outside the numbers (a root or logarithm outside its domain, an
// overflow) is a floating-point error of the script.
Variant Checked(double value) {
  if (std::isnan(value)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
  if (std::isinf(value)) throw EMathError(QStringLiteral("Floating point overflow"));
  return Variant(value);
}

// An operation on the argument multiplied by 1.0.
template <double (*F)(double)>
Variant Of(TzqMethodHelper* c) {
  return Checked(F(FloatArg(c, 0)));
}

double Sqrt(double x) { return std::sqrt(x); }
double Abs(double x) { return std::fabs(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double ArcTan(double x) { return std::atan(x); }
double Tan(double x) { return std::sin(x) / std::cos(x); }
double Exp(double x) { return std::exp(x); }
double Ln(double x) {
  if (x == 0) throw EMathError(QStringLiteral("Floating point division by zero"));
  return std::log(x);
}

const NamedOperation MathOperations[] = {
    {"ROUND", [](TzqMethodHelper* c) { return Low32(Round(Arg(c, 0).AsDouble())); }},
    {"TRUNC", [](TzqMethodHelper* c) { return Low32(Trunc(Arg(c, 0).AsDouble())); }},
    {"INT", Of<Int>},
    {"FRAC", Of<Frac>},
    {"SQRT", Of<Sqrt>},
    {"ABS", Of<Abs>},
    {"SIN", Of<Sin>},
    {"COS", Of<Cos>},
    {"ARCTAN", Of<ArcTan>},
    {"TAN", Of<Tan>},
    {"EXP", Of<Exp>},
    {"LN", Of<Ln>},
    {"PI", [](TzqMethodHelper*) { return Variant(std::numbers::pi); }},
};

}  // namespace

Variant TzqSysFunctions::CallMath(const QString& name, TzqMethodHelper* caller) {
  return Dispatch(MathOperations, name, caller);
}
