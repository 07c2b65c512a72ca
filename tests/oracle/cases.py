"""The case lists of the oracle tables. Each case is the oracle's input line:
a kind and its fields (see oracle.pas). Value encodings: E (Empty), N (Null),
I:3 Integer, SI:3 Smallint, SH:3 ShortInt, BY:3 Byte, W:3 Word, LW:3
LongWord, I64:3 Int64, SG:1.5 Single, D:1.5 Double, C:1.5 Currency,
DT:1.5 Date (SG: a Single as Free Pascal's Variant keeps it: a Double of single
precision; the Single type itself is tested by hand), S:text String, O:text OleStr, B:1 / B:0 Boolean.
Format arguments: i:3 Integer, I:3 Int64, d:1.5 Extended, c:1.5 Currency,
s:text String, b:1 Boolean, v:ENCODED Variant."""


class Table:
    def __init__(self, name, header, cases):
        self.name = name
        self.header = header
        self.cases = [tuple(c) for c in cases]


# ---- Variant operations -----------------------------------------------------

OP_VALUES = [
    "E", "N", "I:0", "I:7", "I:-7", "I:2147483647", "SI:3", "BY:200", "W:60000", "LW:4000000000",
    "I64:5", "I64:9223372036854775807", "SG:1.5", "D:2.5", "D:0", "D:-0.5", "C:1.2345", "DT:45000.25",
    "S:12", "S:abc", "S:2.5", "S:", "O:7", "B:1", "B:0",
]
OPS = ["+", "-", "*", "/", "div", "mod", "shl", "shr", "and", "or", "xor"]



def date_dependent(a, b):
    """Free Pascal reads a number text as a date of the current month when it
    meets a date: such answers change with the day the oracle runs."""
    def numeric_text(v):
        if not (v.startswith("S:") or v.startswith("O:")):
            return False
        t = v[2:].strip()
        return t != "" and all(ch in "0123456789.+-eE$" for ch in t)
    return (a.startswith("DT:") and numeric_text(b)) or (b.startswith("DT:") and numeric_text(a))


op_cases = [("OP", op, a, b) for op in OPS for a in OP_VALUES for b in OP_VALUES if not date_dependent(a, b)]
# Particular cases: overflow into 64 bits and beyond, shifts, strings.
op_cases += [
    ("OP", "+", "I:2147483647", "I:1"),
    ("OP", "-", "I:-2147483648", "I:1"),
    ("OP", "*", "I:65536", "I:65536"),
    ("OP", "*", "I64:9223372036854775807", "I:2"),
    ("OP", "+", "I64:9223372036854775807", "I64:1"),
    ("OP", "-", "I64:-9223372036854775807", "I64:10"),
    ("OP", "+", "I64:4294967296", "I64:-4294967295"),
    ("OP", "div", "I:-7", "I:2"),
    ("OP", "mod", "I:-7", "I:2"),
    ("OP", "mod", "I:7", "I:-2"),
    ("OP", "div", "I:-2147483648", "I:-1"),
    ("OP", "div", "D:7.5", "I:2"),
    ("OP", "div", "D:6.5", "I:2"),
    ("OP", "mod", "S:17", "S:5"),
    ("OP", "shl", "I:1", "I:31"),
    ("OP", "shl", "I:1", "I:32"),
    ("OP", "shl", "I64:1", "I:40"),
    ("OP", "shr", "I:-1", "I:28"),
    ("OP", "shr", "I64:-1", "I:60"),
    ("OP", "and", "I:12", "I:10"),
    ("OP", "or", "I:12", "I:10"),
    ("OP", "xor", "I:12", "I:10"),
    ("OP", "and", "S:12", "S:10"),
    ("OP", "+", "S:ab", "S:cd"),
    ("OP", "+", "S:\u00e9", "S:\u20ac"),
    ("OP", "-", "S:10", "S:2.5"),
    ("OP", "*", "S:3", "S:4"),
    ("OP", "/", "S:7", "S:2"),
    ("OP", "/", "I:7", "I:2"),
    ("OP", "/", "I:1", "I:0"),
    ("OP", "/", "D:0", "D:0"),
    ("OP", "+", "S: 12 ", "I:1"),
    ("OP", "+", "S:1e3", "I:1"),
    ("OP", "+", "DT:45000", "I:1"),
    ("OP", "-", "DT:45000.5", "DT:44999"),
    ("OP", "-", "DT:45000.5", "D:0.5"),
    ("OP", "*", "C:2.5", "C:2.5"),
    ("OP", "/", "C:10", "I:4"),
    ("OP", "/", "I:10", "C:4"),
    ("OP", "+", "C:0.00005", "C:0.00005"),
    ("OP", "and", "N", "B:0"),
    ("OP", "and", "N", "B:1"),
    ("OP", "and", "B:0", "N"),
    ("OP", "and", "B:1", "N"),
    ("OP", "or", "N", "B:1"),
    ("OP", "or", "N", "B:0"),
    ("OP", "or", "B:1", "N"),
    ("OP", "or", "B:0", "N"),
    ("OP", "xor", "B:1", "N"),
    ("OP", "and", "N", "N"),
    ("OP", "or", "N", "N"),
    ("OP", "and", "S:true", "B:1"),
    ("OP", "or", "S:FALSE", "B:0"),
    ("OP", "+", "D:1e308", "D:1e308"),
]

# ---- comparisons --------------------------------------------------------------

CMP_VALUES = [
    "E", "N", "I:0", "I:1", "I:-1", "I:5", "I64:5", "I64:9007199254740993", "D:5", "D:5.5", "D:9007199254740992",
    "SG:0.5", "C:5", "DT:45000", "S:5", "S:5.0", "S:abc", "S:abd", "S:ab", "S:ABC", "S:", "O:abc", "B:1", "B:0",
    "S:True", "S:\u00e9", "S:z",
]
cmp_cases = [("CMP", a, b) for a in CMP_VALUES for b in CMP_VALUES if not date_dependent(a, b)]
cmp_cases += [
    ("CMP", "S:2024-01-07", "DT:45298"),
    ("CMP", "S:10", "S:9"),
    ("CMP", "S:10", "I:9"),
    ("CMP", "D:0.1", "S:0.1"),
]

# ---- unary operations ---------------------------------------------------------

UNARY_VALUES = OP_VALUES + [
    "I:-2147483648", "SI:-32768", "SH:-128", "BY:0", "W:0", "I64:-9223372036854775807", "S:-4", "S:true",
    "S:false", "S:$10", "S:1.5", "D:1.5", "D:2.5", "D:-2.5", "C:-1.5", "DT:-1.25",
]
unary_cases = [("NEG", v) for v in UNARY_VALUES] + [("NOT", v) for v in UNARY_VALUES]

# ---- conversions ----------------------------------------------------------------

CONV_VALUES = OP_VALUES + [
    "S:true", "S:TRUE", "S:False", "S:yes", "S:  12  ", "S:12 ", "S: 12", "S:1e3", "S:$1F", "S:0x1F", "S:1,5",
    "S:-0", "S:2.5", "S:3.5", "S:-2.5", "S:2147483647", "S:2147483648", "S:-2147483648", "S:9223372036854775807",
    "S:9223372036854775808", "S:1e20", "S:.5", "S:5.", "S:+5", "S:1E-5",
    "D:2147483647.5", "D:2147483646.5", "D:-2147483648.5", "D:-2147483647.5", "D:1e20", "D:3.5", "D:-3.5", "D:0.5",
    "D:-0.5", "D:1.5", "D:0.1", "D:1e-5", "D:0.0001", "D:123456789012345678", "D:1e15", "D:1e14", "D:-1e-7",
    "D:0.3", "D:1.005", "SG:0.1", "SG:3.14159", "C:-1.5", "C:2.5", "C:1e10", "DT:0", "DT:45000", "DT:45000.5",
    "DT:-1.25", "DT:0.75", "I64:2147483648", "I64:-2147483649", "LW:4294967295", "W:65535", "SI:-32768",
    "S:2024-01-07", "S:2024-01-07 13:45:10", "S:13:45",
]
CONV_TARGETS = ["bool", "int", "int64", "double", "str", "date", "type"]
conv_cases = [("CONV", t, v) for t in CONV_TARGETS for v in CONV_VALUES
              if not (t == "date" and date_dependent("DT:0", v))]

# ---- FloatToStr -----------------------------------------------------------------

FLOATS = [
    "0", "1", "-1", "100", "37.7953", "-0.5", "0.1", "0.2", "0.3", "1e-5", "1.5e-5", "0.0001", "0.00012345",
    "123456789012345", "1234567890123456", "1e15", "1e14", "99999999999999.9", "999999999999999", "1e16", "1.5e20",
    "-1.5e20", "1e100", "1e-100", "5e-324", "1.7976931348623157e308", "3.14159265358979", "2.718281828459045",
    "0.1234567890123456789", "1.005", "2.675", "1234.5678", "-1234.5678", "0.000015", "12345.678901234567",
    "1e21", "1e-4", "9.99999999999999e-5", "0.30000000000000004", "100.25", "65536", "4294967296",
    "0.5", "1.25", "-0.001", "7e-10", "210", "1.5", "2.5", "1234567.125", "0.999999999999999", "0.9999999999999999",
    "1234567890123455", "1234567890123445",
]
floattostr_cases = [("FS", f) for f in FLOATS]

# ---- FormatFloat ------------------------------------------------------------------

FF_PICTURES = [
    "0", "0.00", "#", "#.##", "#,##0.00", "#,##0", "0.###", "000", "000.0", "#0.0#", "0.00E+00", "0.00e-00",
    "0.###E+0", "#.##E-000", "##0.0E+0", "0.00;(0.00)", "0.00;-0.00;zero", "0;;\"nil\"", "#,##0.00 \"EUR\"",
    "'$'#,##0.00", "0%", "0.0\\x", "#,#", "0,000", "#,##0.00;(#,##0.00);\"-\"", "", "00.00.00", "0.0,0",
    "#.#0", "x0y", "0.00;", ";0.00", "#,##0.###", "0000000000", "# ##0.00", "0.0E+0;(0.0E+0)", "0.00E+",
    "#E+00", "0.00000000000000000000", "#,##0,", "0.0#;(0.0#);'z'",
]
FF_VALUES = [
    "0", "1", "-1", "0.5", "-0.5", "1.005", "2.675", "0.125", "0.135", "-0.125", "1234.5678", "-1234.5678",
    "1234567.891", "0.001", "0.0049", "0.005", "-0.004", "99.995", "1e10", "1.5e20", "1e-10", "123",
    "0.30000000000000004", "12345678901234567890",
]
formatfloat_cases = [("FF", p, v) for p in FF_PICTURES for v in FF_VALUES]

# ---- Format -----------------------------------------------------------------------

format_cases = [
    ("FMT", "%d", "i:3"), ("FMT", "%d", "i:-3"), ("FMT", "%5d", "i:42"), ("FMT", "%-5d|", "i:42"),
    ("FMT", "%.5d", "i:42"), ("FMT", "%.5d", "i:-42"), ("FMT", "%8.5d", "i:-42"), ("FMT", "%d", "I:9223372036854775807"),
    ("FMT", "%d", "I:-5"), ("FMT", "%d", "i:2147483647"), ("FMT", "%u", "i:-1"), ("FMT", "%u", "i:5"),
    ("FMT", "%u", "I:-1"), ("FMT", "%x", "i:255"), ("FMT", "%x", "i:-1"), ("FMT", "%.4x", "i:255"), ("FMT", "%X", "i:255"),
    ("FMT", "%x", "I:-1"), ("FMT", "%8x|", "i:255"), ("FMT", "%-8x|", "i:255"), ("FMT", "%p", "i:255"),
    ("FMT", "%s", "s:abc"), ("FMT", "%5s|", "s:abc"), ("FMT", "%-5s|", "s:abc"), ("FMT", "%.2s", "s:abc"),
    ("FMT", "%5.2s|", "s:abc"), ("FMT", "%s", "s:"), ("FMT", "%s-%s", "s:a", "s:b"), ("FMT", "%1:s %0:s", "s:a", "s:b"),
    ("FMT", "%1:s %s", "s:a", "s:b", "s:c"), ("FMT", "%0:s %0:s %s", "s:a", "s:b"), ("FMT", "%*d", "i:5", "i:42"),
    ("FMT", "%-*d|", "i:5", "i:42"), ("FMT", "%.*f", "i:3", "d:3.14159"), ("FMT", "%*.*f", "i:8", "i:2", "d:3.14159"),
    ("FMT", "%f", "d:3.14159"), ("FMT", "%.0f", "d:2.5"), ("FMT", "%.0f", "d:3.5"), ("FMT", "%.0f", "d:-2.5"),
    ("FMT", "%.1f", "d:0.05"), ("FMT", "%.1f", "d:0.15"), ("FMT", "%.1f", "d:0.25"), ("FMT", "%.2f", "d:1.005"),
    ("FMT", "%.2f", "d:2.675"), ("FMT", "%.3f", "d:-0.0004"), ("FMT", "%f", "d:1e20"), ("FMT", "%f", "d:-1e20"),
    ("FMT", "%f", "d:1e15"), ("FMT", "%f", "d:123456789012345"), ("FMT", "%.2f", "d:1e-10"), ("FMT", "%10.2f|", "d:3.14159"),
    ("FMT", "%-10.2f|", "d:3.14159"), ("FMT", "%9.2f", "d:12.3456"), ("FMT", "%9.2f", "d:-12.3456"), ("FMT", "%f", "i:3"),
    ("FMT", "%f", "I:3"), ("FMT", "%e", "d:1234.5"), ("FMT", "%e", "d:-1234.5"), ("FMT", "%e", "d:0"), ("FMT", "%.3e", "d:1234.5"),
    ("FMT", "%.3e", "d:1e-10"), ("FMT", "%.1e", "d:9.96"), ("FMT", "%e", "d:1e100"), ("FMT", "%12.3e|", "d:1234.5"),
    ("FMT", "%g", "d:1234.5"), ("FMT", "%g", "d:0.0001"), ("FMT", "%g", "d:0.00001"), ("FMT", "%g", "d:1e15"), ("FMT", "%g", "d:1e14"),
    ("FMT", "%g", "d:1e20"), ("FMT", "%g", "d:0.1"), ("FMT", "%.3g", "d:1234.5"), ("FMT", "%.3g", "d:0.00012345"),
    ("FMT", "%.10g", "d:3.14159265358979"), ("FMT", "%g", "d:-0.5"), ("FMT", "%g", "d:0"), ("FMT", "%n", "d:1234567.891"),
    ("FMT", "%n", "d:-1234567.891"), ("FMT", "%.0n", "d:1234567.5"), ("FMT", "%.3n", "d:1234.5"), ("FMT", "%n", "d:0.5"),
    ("FMT", "%n", "d:999.999"), ("FMT", "%n", "d:1e20"), ("FMT", "%m", "d:1234.5"), ("FMT", "%m", "d:-1234.5"),
    ("FMT", "%.0m", "d:1234.5"), ("FMT", "%m", "c:12.345"), ("FMT", "%m", "d:0"), ("FMT", "%%", ), ("FMT", "100%%", ),
    ("FMT", "a%%b%d", "i:1"), ("FMT", "%d", ), ("FMT", "%d %d", "i:1"), ("FMT", "%s", "i:1"), ("FMT", "%d", "s:1"),
    ("FMT", "%d", "d:1.5"), ("FMT", "%f", "s:1.5"), ("FMT", "%x", "d:1.5"), ("FMT", "%s", "b:1"), ("FMT", "%d", "b:1"),
    ("FMT", "%y", "i:1"), ("FMT", "%", "i:1"), ("FMT", "abc%", ), ("FMT", "%5", "i:1"), ("FMT", "%2:d", "i:1"),
    ("FMT", "%-1:d", "i:1"), ("FMT", "%1:d %d", "i:1", "i:2"), ("FMT", "%d", "c:5"), ("FMT", "%f", "c:5.5"),
    
    
    
    ("FMT", "%9.2f;%9.2f", "d:10", "d:20.125"), ("FMT", "[%s]", "s:\u00e9\u00e9\u00e9"), ("FMT", "%.2s", "s:\u00e9\u00e9\u00e9"),
    ("FMT", "%5s|", "s:\u00e9"), ("FMT", "no directives", ), ("FMT", "%s and %s", "s:x", "s:y"), ("FMT", "%S", "s:x"),
    ("FMT", "%D", "i:5"), ("FMT", "%E", "d:1.5"), ("FMT", "%G", "d:1.5"), ("FMT", "%F", "d:1.5"), ("FMT", "%N", "d:1.5"),
    ("FMT", "%M", "d:1.5"), ("FMT", "%0d", "i:5"), ("FMT", "%05d", "i:5"), ("FMT", "%.0d", "i:0"), ("FMT", "%.0e", "d:1234.5"),
    ("FMT", "%.20f", "d:0.1"), ("FMT", "%.20e", "d:0.1"), ("FMT", "%d-%s", "i:3", "s:x"), ("FMT", "%3.1f%%", "d:45.25"),
]

# ---- FormatDateTime -----------------------------------------------------------------

FDT_PICTURES = [
    "yyyy-mm-dd", "dd/mm/yyyy", "d/m/yy", "yy", "yyyy", "y", "yyy", "m", "mm", "mmm", "mmmm", "d", "dd", "ddd", "dddd",
    "ddddd", "dddddd", "c", "t", "tt", "h:n:s", "hh:nn:ss", "hh:nn:ss.zzz", "h:nn am/pm", "h:nn a/p", "h:nn ampm",
    "hh:mm", "h:m:s", "hh\"h\"nn", "'at' hh:nn", "dddd, d mmmm yyyy", "z", "zzz", "AM/PM h", "hh AM/PM", "mm/dd/yy hh:mm",
    "yyyy/mm/dd hh:nn", "nn", "s", "ss", "dd.mm.yyyy", "mmmm yyyy", "\"Date: \"ddddd", "[hh]:nn", "",
]
FDT_VALUES = ["0", "45000.25", "45298.5625", "45298.999999", "36526", "-1.25", "2.0001", "45000.0000115741",
              "45335.75", "1"]
formatdatetime_cases = [("FDT", p, v) for p in FDT_PICTURES for v in FDT_VALUES]

# ---- text conversions -----------------------------------------------------------------

strconv_cases = [("DTS", v) for v in ["0", "1", "45000", "45000.25", "45298.5625", "-1.25", "36526.999999", "0.5"]]
strconv_cases += [("STF", s) for s in [
    "1.5", "-1.5", "1e3", "1E-5", " 1.5", "1.5 ", "1,5", "abc", "", "1.5.5", "+2", ".5", "5.", "1e", "$10", "1 000",
    "0", "-0", "12345678901234567890", "1e400", "1e-400", "3.14159265358979", "0.1", "NaN", "Inf",
]]
strconv_cases += [("STI", s) for s in [
    "12", "-12", "+12", " 12", "12 ", "$1F", "0x1F", "0X1f", "1.5", "2147483647", "2147483648", "-2147483648",
    "-2147483649", "", "abc", "12a", "007", "$FFFFFFFF", "-$10",
]]
strconv_cases += [("STD", s) for s in [
    "2024-01-07", "2024/01/07", "2024.01.07", "1899-12-30", "2000-02-29", "2001-02-29", "2024-13-01", "2024-1-7",
    "24-01-07", "99-01-07", "abc", "", "2024-01", "2024-01-07 12:00", "0001-01-01", "9999-12-31",
]]
strconv_cases += [("STT", s) for s in [
    "13:45", "13:45:10", "13:45:10.5", "13:45:10.250", "1:5", "25:00", "12:60", "1:00 PM", "12:00 AM", "12:00 PM",
    "abc", "", "13", "0:0:0",
]]
strconv_cases += [("STDT", s) for s in [
    "2024-01-07 13:45:10", "2024-01-07", "13:45", "2024-01-07  13:45", "2024-01-07T13:45", "abc",
]]

TABLES = [
    Table("variant_ops.tsv", "Variant binary operations: OP, operator, left, right", op_cases),
    Table("variant_cmp.tsv", "Variant comparisons: CMP, left, right; result = <> < <= > >= as T/F", cmp_cases),
    Table("variant_unary.tsv", "Variant negation and not: NEG or NOT, operand", unary_cases),
    Table("variant_conv.tsv", "Variant conversions: CONV, target, value", conv_cases),
    Table("floattostr.tsv", "FloatToStr: FS, value", floattostr_cases),
    Table("formatfloat.tsv", "FormatFloat: FF, picture, value", formatfloat_cases),
    Table("format.tsv", "Format: FMT, format text, arguments", format_cases),
    Table("formatdatetime.tsv", "FormatDateTime: FDT, picture, date value", formatdatetime_cases),
    Table("strconv.tsv", "DateTimeToStr, StrToFloat, StrToInt, StrToDate, StrToTime, StrToDateTime", strconv_cases),
]
