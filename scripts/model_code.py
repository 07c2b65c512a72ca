"""What scripts/check-members.py and scripts/check-captures.py share: the
program's sources without comments and strings, the classes they define, the
object model's types (every class that derives, directly or not, from
TObject) and the data members of each class with their declared types."""
import re

from line_check import FOLDERS, SOURCES

ROOT_TYPE = "TObject"
# The generic list of objects, whose items are raw pointers.
LIST_TYPE = "TList"
CLASS_HEAD = re.compile(r"\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z][A-Z0-9_]*\s+)?((?:\w+::)*\w+)\s*(?:final\s*)?"
                        r"(:[^;{}]*)?\{")
# What a statement of a class body starts with when it declares no data member.
NOT_DATA = re.compile(r"^(using|typedef|friend|static|enum|template|class|struct|union|namespace|"
                      r"explicit|virtual|operator|constexpr\s+static|static_assert|~)\b")
ACCESS = re.compile(r"\b(public|protected|private)\s*:(?!:)")
# A macro call standing alone on its line, as KBO_CLASS(Self, Base) does.
MACRO_LINE = re.compile(r"^\s*[A-Z][A-Z0-9_]*\s*\([^;]*\)\s*$", re.M)


TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|"(?:\\.|[^"\\\n])*"|'
                   r"(?<![\w'])'(?:\\.|[^'\\\n])+'", re.S)


def strip_code(text):
    """The text without comments, string and character literals and
    preprocessor lines, its line breaks kept."""
    def blank(m):
        keep = "\n" * m.group(0).count("\n")
        return keep if m.group(0).startswith("/") else '""' + keep
    code = TOKEN.sub(blank, text)
    # Preprocessor lines, continuations included.
    return re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", "", code, flags=re.M)


BRACES = re.compile(r"[{}]")


def matching_brace(code, start):
    """The index just past the brace that closes the one at Start."""
    depth = 0
    for m in BRACES.finditer(code, start):
        if m.group() == "{":
            depth += 1
        else:
            depth -= 1
            if depth == 0:
                return m.end()
    return len(code)


def base_names(bases):
    """The class names a base clause names, template arguments left out."""
    names = []
    depth = 0
    current = ""
    for c in bases.lstrip(":"):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0:
            if c == ",":
                names.append(current)
                current = ""
            else:
                current += c
    names.append(current)
    result = []
    for name in names:
        words = [w for w in re.split(r"\s+", name.strip()) if w not in ("public", "protected", "private",
                                                                          "virtual", "")]
        if words:
            result.append(words[-1].split("::")[-1])
    return result


def classes_of(code):
    """(name, bases, body start, body end) of every class or struct defined."""
    for m in CLASS_HEAD.finditer(code):
        if code[max(0, m.start() - 8):m.start()].rstrip().endswith("enum"):
            continue
        start = m.end() - 1
        yield m.group(2).split("::")[-1], base_names(m.group(3) or ""), start, matching_brace(code, start)


def statements(body):
    """The statements at the body's own level, each with its offset; what
    nested braces hold (member functions, nested classes, initialisers) is
    left out, what follows a nested class's closing brace is kept."""
    depth = 0
    current = []
    begin = 0
    for i, c in enumerate(body):
        if c == "{":
            if depth == 0:
                current.append(" {} ")
            depth += 1
        elif c == "}":
            depth -= 1
            if depth == 0:
                # The end of a member function's body ends its statement.
                text = "".join(current)
                if re.search(r"\)\s*(const|noexcept|override|final|\s)*(->[^{}]*)?(:[^{}]*)?\s*\{\}\s*$",
                             text) or re.search(r"^\s*(public|private|protected)?\s*:?\s*\{\}", text):
                    yield begin, text
                    current = []
                    begin = i + 1
        elif depth == 0:
            if c == ";":
                yield begin, "".join(current)
                current = []
                begin = i + 1
            else:
                current.append(c)
    if current:
        yield begin, "".join(current)


def top_level_chars(text):
    """Each character of Text, with whether it stands outside template
    arguments."""
    depth = 0
    for c in text:
        if c == "<":
            depth += 1
        elif c == ">":
            depth = max(0, depth - 1)
        yield c, depth == 0


def outside_angles_has_paren(text):
    """Whether a parenthesis stands outside template arguments: a function,
    not a data member."""
    return any(c == "(" and top for c, top in top_level_chars(text))


def declared_type(statement):
    """The type and the names a data member statement declares; None for a
    statement that declares none."""
    text = ACCESS.sub(" ", statement)
    text = MACRO_LINE.sub(" ", text).strip()
    text = re.sub(r"\s+", " ", text)
    if not text or NOT_DATA.match(text):
        return None
    # The initialiser goes: a default member initialiser or a braced one.
    head = re.split(r"\s=\s|=(?!=)|\{\}", text, maxsplit=1)[0].strip()
    head = re.sub(r"^(mutable|inline|const|volatile)\s+", "", head)
    if not head or outside_angles_has_paren(head) or head.endswith(")"):
        return None
    parts = top_level_split(head)
    m = re.search(r"(\w+)\s*(\[[^\]]*\])?$", parts[0])
    if not m or not parts[0][:m.start()].strip():
        return None
    declared = parts[0][:m.start()].strip()
    names = [m.group(1)] + [re.sub(r"[^\w]", "", re.sub(r"\[[^\]]*\]", "", p)) for p in parts[1:]]
    return declared, [n for n in names if n]


def top_level_split(text):
    """Text split at the commas outside template arguments."""
    parts, current = [], ""
    for c, top in top_level_chars(text):
        if c == "," and top:
            parts.append(current)
            current = ""
        else:
            current += c
    parts.append(current)
    return parts


def raw_pointer_to(declared, model):
    """The object-model type the declared type holds a raw pointer to, in
    itself or in a container; None when none. A callback's own signature
    (std::function<R(A*)>, a pointer to function) holds nothing. A TList,
    however held, is a container of raw object pointers by its type. (A
    string list's objects are not: no member string list of the program is
    filled with objects, and a script's objects in one are checked against
    the handles of freed objects when the script reads them back.)"""
    if re.search(r"\bfunction\s*<", declared):
        return None
    if LIST_TYPE in model and re.search(rf"\b{LIST_TYPE}\b", declared):
        return LIST_TYPE
    stripped = re.sub(r"\([^()]*\)", "()", declared)
    for m in re.finditer(r"\b(\w+)\s*(?:const\s*)?\*", stripped):
        if m.group(1) in model:
            return m.group(1)
    return None


def object_model(files):
    """Every class that derives, directly or not, from TObject."""
    bases = {}
    for code in files.values():
        for name, parents, _, _ in classes_of(code):
            bases.setdefault(name, set()).update(parents)
    model = {ROOT_TYPE}
    grew = True
    while grew:
        grew = False
        for name, parents in bases.items():
            if name not in model and parents & model:
                model.add(name)
                grew = True
    return model


def sources(top):
    """The code of every source file below Top, by its path from Top, without
    comments, string literals and preprocessor lines."""
    files = {}
    for folder in FOLDERS:
        for path in sorted((top / folder).rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                files[path.relative_to(top).as_posix()] = strip_code(path.read_text(errors="replace"))
    return files


def data_members(files):
    """(path, line, class, declared type, names) of every data member
    statement of every class the files define."""
    for rel, code in files.items():
        for name, _, start, end in classes_of(code):
            body = code[start + 1:end - 1]
            for offset, statement in statements(body):
                member = declared_type(statement)
                if not member:
                    continue
                line = code.count("\n", 0, start + 1 + offset + len(statement) - len(statement.lstrip())) + 1
                yield rel, line, name, member[0], member[1]
