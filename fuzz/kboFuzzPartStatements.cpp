#include "fuzz/kboFuzzPartStatements.h"

#include <algorithm>

#include "platform/kernel/kboReflection.h"

namespace kbofuzz {
namespace {

bool IsPart(const TScriptMember& m) { return m.Part; }

// A property a statement can set: a plain one, or an indexed one by index.
bool IsSettable(const TScriptMember& m) {
  return m.Writable && m.Type.Typ != fvtArray && (m.Kind == TScriptMember::Property || m.Indexed);
}

// One that says what the object is or is made of: a kind, a style, a part.
bool IsShaping(const TScriptMember& m) {
  return IsSettable(m) && (m.Type.Typ == fvtEnum || m.Type.Typ == fvtClass);
}

// A method a statement can call: a file is never opened for the run, and
// an argument written back needs a variable.
bool IsCallable(const TScriptMember& m) {
  return m.Kind == TScriptMember::Method && !m.Indexed && !m.VarParams &&
         !m.Name.contains(QLatin1String("File"), Qt::CaseInsensitive);
}

QString Quoted(const QString& text) {
  return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) +
         QLatin1Char('\'');
}

}  // namespace

const TScriptMember* TPartWriter::PickMember(const TScriptClass& cls, bool (*fit)(const TScriptMember&)) {
  // A level of the class's registrations first, then a member of it: what a
  // class adds to its parents (a combo box's ItemIndex, a barcode's type)
  // is not drowned by what every object has.
  std::vector<int> levels;
  for (const TScriptMember& m : cls.Members)
    if (fit(m) && std::find(levels.begin(), levels.end(), m.Level) == levels.end()) levels.push_back(m.Level);
  if (levels.empty()) return nullptr;
  const int level = levels[size_t(FIn.Int(0, int(levels.size()) - 1))];
  std::vector<const TScriptMember*> members;
  for (const TScriptMember& m : cls.Members)
    if (fit(m) && m.Level == level) members.push_back(&m);
  return members[size_t(FIn.Int(0, int(members.size()) - 1))];
}

TPartWriter::TPath TPartWriter::Walk(const TRoot& root, int descend) {
  TPath path{root.Name, FCatalog.Find(root.Class)};
  for (int depth = 0; depth < descend && path.Class; ++depth) {
    const TScriptMember* part = PickMember(*path.Class, IsPart);
    if (!part) break;
    path.Text += QLatin1Char('.') + part->Name;
    if (part->Indexed) path.Text += QStringLiteral("[%1]").arg(FIn.Int(0, 1));
    path.Class = FCatalog.Find(part->Type.Name);
  }
  return path;
}

QString TPartWriter::PathOf(const kbo::ClassInfo& cls, const std::vector<TRoot>& roots) {
  if (roots.empty()) return {};
  // A few tries at a part of the class from a root chosen at random.
  for (int tries = 0; tries < 3; ++tries) {
    const TPath path = Walk(roots[size_t(FIn.Int(0, int(roots.size()) - 1))], FIn.Int(0, 2));
    if (path.Class && path.Class->Class && path.Class->Class->InheritsFrom(cls)) return path.Text;
  }
  return {};
}

QString TPartWriter::Value(const TScriptType& type, const std::vector<TRoot>& roots) {
  const int choice = FIn.Byte();
  switch (type.Typ) {
    case fvtInt:
    case fvtInt64: {
      constexpr const char* kInts[] = {"0", "1", "2", "-1", "1000000"};
      return QLatin1String(kInts[choice % std::size(kInts)]);
    }
    case fvtFloat: {
      constexpr const char* kFloats[] = {"0", "1.5", "-1", "1e9"};
      return QLatin1String(kFloats[choice % std::size(kFloats)]);
    }
    case fvtBool:
      return choice & 1 ? QStringLiteral("True") : QStringLiteral("False");
    case fvtChar:
      return QStringLiteral("'a'");
    case fvtString:
    case fvtVariant: {
      // Half the time one of the script's places: the object then runs
      // script code where it ran none before.
      if (choice & 1 && !FTexts.isEmpty()) return Quoted(FTexts[(choice >> 1) % FTexts.size()]);
      constexpr const char* kTexts[] = {"", "x", "12345", "0"};
      return Quoted(QLatin1String(kTexts[(choice >> 1) % std::size(kTexts)]));
    }
    case fvtEnum: {
      const QStringList values = FCatalog.EnumValues(type.Name);
      if (values.isEmpty()) return QString::number(choice % 4);
      const QString value = values[choice % values.size()];
      return FCatalog.IsSet(type.Name) ? QLatin1Char('[') + value + QLatin1Char(']') : value;
    }
    case fvtClass: {
      const TScriptClass* cls = FCatalog.Find(type.Name);
      const QString path = choice & 3 && cls && cls->Class ? PathOf(*cls->Class, roots) : QString();
      return path.isEmpty() ? QStringLiteral("nil") : path;
    }
    default:
      return {};
  }
}

QString TPartWriter::Arguments(const TScriptMember& member, size_t count, const std::vector<TRoot>& roots) {
  QStringList args;
  for (size_t i = 0; i < count; ++i) {
    const QString value = Value(member.Params[i], roots);
    if (value.isEmpty()) return QStringLiteral("?");
    args << value;
  }
  return args.join(QStringLiteral(", "));
}

QString TPartWriter::Statement(const TRoot& root, const std::vector<TRoot>& others) {
  const unsigned op = FIn.Byte();
  // The object itself half the time, else mostly a part of it.
  const TPath path = Walk(root, op & 4 ? 0 : op >> 5 == 7 ? 2 : 1);
  if (!path.Class) return {};
  switch (op & 3) {
    case 0:
      return path.Text + QStringLiteral(".Free;");
    case 1: {
      const TScriptMember* m = PickMember(*path.Class, IsCallable);
      if (!m) return {};
      const QString args = Arguments(*m, m->Params.size(), others);
      if (args == QLatin1String("?")) return {};
      return QStringLiteral("%1.%2%3;")
          .arg(path.Text, m->Name, args.isEmpty() ? QString() : '(' + args + ')');
    }
    default: {
      // Half the time a member that shapes the object.
      const TScriptMember* m = op & 8 ? PickMember(*path.Class, IsShaping) : nullptr;
      if (!m) m = PickMember(*path.Class, IsSettable);
      if (!m) return {};
      QString target = path.Text + QLatin1Char('.') + m->Name;
      if (m->Indexed) {
        const QString index = Arguments(*m, m->Params.size(), others);
        if (index == QLatin1String("?")) return {};
        target += QLatin1Char('[') + index + QLatin1Char(']');
      }
      const QString value = Value(m->Type, others);
      return value.isEmpty() ? QString() : QStringLiteral("%1 := %2;").arg(target, value);
    }
  }
}

}  // namespace kbofuzz
