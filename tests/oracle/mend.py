"""The mending rules: where our rules differ from
Free Pascal's answer, mend() returns (expected, reason); otherwise None and
the oracle's answer (with our exception class names) is expected.

Each rule names its reason. The rules
compute the mended answer from the case itself (and, for FormatFloat, from
the oracle's answer to a neighbouring case), never from our implementation.
"""

from decimal import Decimal
from fractions import Fraction

INT_TAGS = {"I": 3, "SI": 2, "SH": 16, "BY": 17, "W": 18, "LW": 19, "I64": 20}
NUM_TAGS = set(INT_TAGS) | {"SG", "D", "C", "DT"}

# Set by generate.py: runs one more case through the oracle.
oracle = None


def tag_of(v):
    return v.split(":", 1)[0]


def body_of(v):
    return v.split(":", 1)[1] if ":" in v else ""


def num(v):
    """The number of a numeric or Boolean encoding (True = -1)."""
    t = tag_of(v)
    if t == "B":
        return -1 if body_of(v) == "1" else 0
    if t in INT_TAGS:
        return int(body_of(v))
    return float(body_of(v))


def truth(v):
    return num(v) != 0


def fits32(i):
    return -2147483648 <= i <= 2147483647


def int_result(i):
    if not -2**63 <= i < 2**63:
        return float_result(i)
    return ("3:%d" % i) if fits32(i) else ("20:%d" % i)


def float_result(x, code=5):
    return "%d:%s" % (code, repr(float(x)))


def tf(flags):
    return "".join("T" if f else "F" for f in flags)


def mend(table, inputs, res, expected):
    fn = RULES.get(table)
    return fn(inputs, res, expected) if fn else None


# ---- Variant operations -----------------------------------------------------

R_EMPTY_LEFT = ("Empty with anything gives Empty; only an Empty divisor raises (Free Pascal raises the division "
                "error also for an Empty dividend)")
R_NARROW = "the text: integer results are narrowed back to Integer when they fit (Free Pascal keeps Int64)"
R_BOOL_LOGIC = ("Boolean against a number, decided once: under and/or/xor the number becomes a Boolean (Free Pascal "
                "does so only for an Integer on the left)")
R_BOOL_ARITH = ("Boolean against a number, decided once: under + - * / the Boolean counts as the integer -1 or 0 "
                "(Free Pascal gives a Double for Integer+Boolean, an Integer for Boolean+Integer, and refuses /)")
R_ZERO_DIV = "a zero divisor raises the division error (Free Pascal: invalid operation for 0/0), which the report can ignore"
R_CURRENCY = "a currency out of range is an overflow (Free Pascal names it an invalid operation)"
R_CMP_EXACT = "an Int64 and a double compare exactly (Free Pascal converts the Int64 to double and loses digits)"
R_CMP_CURRENCY = "a currency compares with any number as a number (Free Pascal converts the other side to currency and overflows)"
R_BOOL_CMP = ("Boolean against a number, decided once: the number becomes a Boolean (Free Pascal does so only for an "
              "Integer on the left)")


def mend_ops(inputs, res, expected):
    _, op, a, b = inputs
    ta, tb = tag_of(a), tag_of(b)
    if ta == "E" and tb != "E":
        if expected != "0:":
            return "0:", R_EMPTY_LEFT
        return None
    if tb == "E" or ta == "N" or tb == "N":
        return None
    if ta == "B" or tb == "B":
        other = b if ta == "B" else a
        to = tag_of(other)
        if to in NUM_TAGS or to == "B":
            if op in ("and", "or", "xor"):
                x, y = truth(a), truth(b)
                r = {"and": x and y, "or": x or y, "xor": x != y}[op]
                want = "11:%s" % ("True" if r else "False")
                return (want, R_BOOL_LOGIC) if want != expected else None
            if op in ("+", "-", "*", "/") and to in set(INT_TAGS) | {"B"}:
                x, y = num(a), num(b)
                if op == "/":
                    if y == 0:
                        want = "!EDivByZero"
                    else:
                        want = float_result(x / y)
                else:
                    want = int_result({"+": x + y, "-": x - y, "*": x * y}[op])
                return (want, R_BOOL_ARITH) if want != expected else None
        if to in ("S", "O") and op == "/":
            try:
                x, y = num(a) if ta == "B" else float(body_of(a)), num(b) if tb == "B" else float(body_of(b))
            except ValueError:
                return "!EVariantTypeCastError", R_BOOL_ARITH
            if y == 0:
                return "!EDivByZero", R_BOOL_ARITH
            return float_result(x / y), R_BOOL_ARITH
    if res.startswith("!EInvalidOp"):
        if op in ("/", "div", "mod"):
            try:
                if num(b) == 0:
                    return "!EDivByZero", R_ZERO_DIV
            except ValueError:
                pass
        if "C" in (ta, tb) and op in ("+", "-", "*", "/"):
            cmax = Decimal("922337203685477.5807")
            x, y = Decimal(body_of(a)), Decimal(body_of(b))
            # Operands that become currency: both under + and -, the currency under * and
            # currency / number, both under number / currency.
            conv = [x, y] if op in ("+", "-") or (op == "/" and ta != "C") else [v for v, t in ((x, ta), (y, tb)) if t == "C"]
            r = {"+": x + y, "-": x - y, "*": x * y, "/": x / y if y else None}[op]
            if any(abs(v) > cmax for v in conv) or r is None or abs(r) > cmax:
                return "!EVariantOverflowError", R_CURRENCY
            return float_result(float(r.quantize(Decimal("0.0001"))), 6), R_CURRENCY
        return "!EVariantOverflowError", R_CURRENCY
    if op in ("div", "mod") and ta in INT_TAGS and tb in INT_TAGS:
        x, y = num(a), num(b)
        if y != 0:
            q = abs(x) // abs(y) * (1 if (x < 0) == (y < 0) else -1)
            want = int_result(q if op == "div" else x - q * y)
            if want != expected:
                if expected.startswith("20:"):
                    return want, R_NARROW
                return want, "no silent wrap: a quotient that does not fit an Integer becomes an Int64 (Free Pascal wraps)"
    if expected.startswith("20:"):
        i = int(expected[3:])
        if fits32(i):
            return "3:%d" % i, R_NARROW
    return None


def mend_cmp(inputs, res, expected):
    _, a, b = inputs
    ta, tb = tag_of(a), tag_of(b)
    if (ta == "B" and tb in NUM_TAGS) or (tb == "B" and ta in NUM_TAGS):
        x, y = int(truth(a)), int(truth(b))
        want = tf([x == y, x != y, x < y, x <= y, x > y, x >= y])
        return (want, R_BOOL_CMP) if want != expected else None
    if ta in NUM_TAGS and tb in NUM_TAGS and "DT" not in (ta, tb):
        def exact(v):
            t = tag_of(v)
            if t in INT_TAGS:
                return Fraction(int(body_of(v)))
            if t == "C":
                return Fraction(Decimal(body_of(v)))
            if t == "SG":
                import struct
                return Fraction(struct.unpack("f", struct.pack("f", float(body_of(v))))[0])
            return Fraction(float(body_of(v)))
        x, y = exact(a), exact(b)
        want = tf([x == y, x != y, x < y, x <= y, x > y, x >= y])
        if want != expected:
            return want, (R_CMP_CURRENCY if "C" in (ta, tb) else R_CMP_EXACT)
    return None


R_NO_WRAP = "the text: an overflow error, never a silent wrap (Free Pascal wraps)"


def mend_unary(inputs, res, expected):
    kind, v = inputs
    t = tag_of(v)
    if kind == "NEG" and t == "B" and body_of(v) == "1":
        return "2:1", "True counts as -1, so its negation is 1 (Free Pascal gives -1)"
    if kind == "NEG" and t in INT_TAGS:
        i = -int(body_of(v))
        lo_hi = {"SI": (-32768, 32767), "SH": (-128, 127), "I": (-2**31, 2**31 - 1)}
        if t in lo_hi and not lo_hi[t][0] <= i <= lo_hi[t][1]:
            return int_result(i), R_NO_WRAP
    return None


def exact_int(v):
    """The integer a value converts to (halves to even), or None."""
    t = tag_of(v)
    if t in INT_TAGS:
        return int(body_of(v))
    if t in ("D", "C"):
        return round(Fraction(Decimal(body_of(v))) if t == "C" else Fraction(float(body_of(v))))
    if t == "S":
        try:
            return int(body_of(v))
        except ValueError:
            return None
    return None


def mend_conv(inputs, res, expected):
    _, target, v = inputs
    if target in ("int", "int64"):
        i = exact_int(v)
        lo, hi = (-2**31, 2**31 - 1) if target == "int" else (-2**63, 2**63 - 1)
        if i is not None and not lo <= i <= hi and expected != "!EVariantOverflowError":
            return "!EVariantOverflowError", R_NO_WRAP
    if target == "double" and v == "S:1,5":
        return "!EVariantTypeCastError", "the text: the C locale, with no thousands separators (Free Pascal drops the comma)"
    return None


def mend_floattostr(inputs, res, expected):
    x = float(inputs[1])
    if x != 0 and 1e-5 <= abs(x) < 1e-4 and "E" not in res:
        m, e = ("%.14e" % x).split("e")
        m = m.rstrip("0").rstrip(".")
        return "%sE%d" % (m, int(e)), "the text: one hundred-thousandth is written 1E-5 (Free Pascal writes 0.00001)"
    return None


def exact_fixed(x, decimals):
    from decimal import ROUND_HALF_UP, localcontext
    with localcontext() as ctx:
        ctx.prec = 400
        d = Decimal(x).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
        s = format(d, "f")
    if d == 0:
        s = s.lstrip("-")
    return s


def py_general(x, prec=15):
    s = "%.*g" % (prec, x)
    if "e" in s:
        m, e = s.split("e")
        if "." in m:
            m = m.rstrip("0").rstrip(".")
        s = "%sE%d" % (m, int(e))
    return s


def mend_format(inputs, res, expected):
    fmt = inputs[1]
    args = inputs[2:]
    R_DIRECTIVE = "a bad or unfinished directive raises EConvertError (Free Pascal drops it silently)"
    if fmt in ("%y", "%", "abc%", "%-1:d"):
        return "!EConvertError", R_DIRECTIVE
    if fmt == "%p":
        return "%016X" % int(args[0][2:]), "%p formats a pointer-width integer: Variants carry object references as integers"
    if fmt.lower() == "%e":
        x = float(args[0][2:])
        m, e = ("%.14E" % x).split("E")
        return "%sE%s%03d" % (m, "-" if int(e) < 0 else "+", abs(int(e))), \
            "15 significant digits by default, the meaningful digits of a double (Free Pascal prints 17)"
    if fmt == "%g":
        x = float(args[0][2:])
        want = py_general(x)
        if want != expected:
            return want, "15 significant digits by default, the meaningful digits of a double (Free Pascal prints 17)"
    if fmt == "%.20f":
        return exact_fixed(float(args[0][2:]), 20), \
            "the exact digits of the double (Free Pascal stops after 18 significant digits)"
    if "s" in fmt and args and args[0].startswith("s:") and any(ord(ch) > 127 for ch in args[0]):
        text = args[0][2:]
        if fmt == "%.2s":
            return text[:2], "%s counts characters (code points), not bytes"
        if fmt == "%5s|":
            return text.rjust(5) + "|", "%s counts characters (code points), not bytes"
    return None


def mend_strconv(inputs, res, expected):
    kind, text = inputs
    if kind == "STF" and text == "1e400":
        return "!EConvertError", "a number beyond the double range is an invalid float (Free Pascal: floating-point overflow)"
    if kind == "STI" and expected.lstrip("-").isdigit() and str(int(expected)) != text.strip().lstrip("+"):
        try:
            if not -2**31 <= int(text) < 2**31:
                return "!EConvertError", R_NO_WRAP
        except ValueError:
            pass
    if kind == "STT" and text == "13:45:10.5":
        return repr(((13 * 60 + 45) * 60 * 1000 + 10 * 1000 + 500) / 86400000.0), \
            "a fraction of a second is decimal: .5 is 500 milliseconds (Free Pascal reads 5)"
    return None


def sections(picture):
    out, cur, q = [], "", None
    for ch in picture:
        if q:
            q = None if ch == q else q
        elif ch in "\"'":
            q = ch
        elif ch == ";":
            out.append(cur)
            cur = ""
            continue
        cur += ch
    out.append(cur)
    return out


def decimals_of(section):
    """Digit placeholders after the first point; None for a scientific section."""
    q, after, n, i = None, False, 0, 0
    while i < len(section):
        ch = section[i]
        if q:
            q = None if ch == q else q
        elif ch in "\"'":
            q = ch
        elif ch in "eE" and i + 1 < len(section) and section[i + 1] in "+-" and i + 2 < len(section):
            return None
        elif ch == ".":
            after = True
        elif ch in "0#" and after:
            n += 1
        i += 1
    return n


def mend_formatfloat(inputs, res, expected):
    _, picture, value = inputs
    x = float(value)
    secs = sections(picture)
    if x == 0 or picture == "":
        return None
    idx = 0 if x > 0 else 1
    if idx >= len(secs) or secs[idx] == "":
        idx = 0
    sec = secs[idx]
    if sec == "":
        return None
    dec = decimals_of(sec)
    if dec is None:
        return None
    if abs(Decimal(x)) >= Decimal("1e18"):
        return None
    if x < 0 and idx == 0 and len(secs) >= 2 and secs[1] == "":
        # An empty negative section: the first one with a minus sign.
        want = oracle(("FF", secs[0], repr(-x)))
        if abs(Decimal(x)) < Decimal(5).scaleb(-dec - 1):
            want = oracle(("FF", secs[0], "0"))
        elif not want.startswith("!"):
            want = "-" + want
        if want != expected:
            return want, "an empty negative section takes the positive one with a minus sign (Free Pascal falls back to the general format)"
        return None
    if abs(Decimal(x)) < Decimal(5).scaleb(-dec - 1):
        want = oracle(("FF", sec, "0"))
        if want != expected:
            return want, "a value that rounds to zero is formatted as zero in its section (Free Pascal keeps a minus sign or a stale exponent)"
        return None
    if dec > 15:
        r = exact_fixed(x, dec)
        if r.lstrip("-").startswith("0."):
            pass
        want = r if x > 0 or idx == 0 else r.lstrip("-")
        if want != expected and sec == "0" + "." + "0" * dec:
            return want, "the exact digits of the double (Free Pascal stops after 18 significant digits)"
    return None


RULES = {
    "variant_ops.tsv": mend_ops,
    "variant_cmp.tsv": mend_cmp,
    "variant_unary.tsv": mend_unary,
    "variant_conv.tsv": mend_conv,
    "floattostr.tsv": mend_floattostr,
    "format.tsv": mend_format,
    "strconv.tsv": mend_strconv,
    "formatfloat.tsv": mend_formatfloat,
}
