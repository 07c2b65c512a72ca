// The aggregate calls found in the text of a text object, and each call taken
// apart: quotes, nesting, the other brackets, variables that hold calls or
// refer to themselves, and the malformed calls a template may hold.
#include <gtest/gtest.h>

#include <QMap>

#include "engine/kboAggregateScan.h"
#include "tests/exception_message.h"

namespace {

// A scan over report variables of these values and no dataset fields but
// Orders."Amount".
struct Scanner {
  QMap<QString, QString> Variables;

  TkboAggregateScan Make() const {
    return TkboAggregateScan(
        [this](const QString& name, QString& text) {
          const auto it = Variables.constFind(name.toUpper());
          if (it == Variables.constEnd()) return false;
          text = *it;
          return true;
        },
        [](const QString& name) { return name == QLatin1String("Orders.\"Amount\""); });
  }
  QStringList Calls(const QString& text, const QString& delimiters = QStringLiteral("[,]")) const {
    TkboAggregateScan scan = Make();
    scan.ScanText(text, delimiters);
    return scan.Calls();
  }
};

std::string Joined(const QStringList& list) { return list.join(QStringLiteral(" | ")).toStdString(); }

// "[" Open*Count Inner Close*Count "]".
QString Nested(const char* open, const char* inner, const char* close, int count) {
  return QStringLiteral("[%1%2%3]")
      .arg(QString::fromLatin1(open).repeated(count), QString::fromLatin1(inner),
           QString::fromLatin1(close).repeated(count));
}

}  // namespace

TEST(AggregateScan, FindsTheCallsOfATextByTheirWholeText) {
  struct Case {
    const char* Text;
    const char* Calls;  // joined by " | "
  };
  const Case cases[] = {
      {"Total: [SUM(<Orders.\"Amount\">, MasterData1)]", "SUM(<Orders.\"Amount\">, MasterData1)"},
      {"[  Sum(x , MasterData1 , 2 )  ]", "Sum(x , MasterData1 , 2 )"},
      {"[avg(x)] of [COUNT(MasterData1, 1)]", "avg(x) | COUNT(MasterData1, 1)"},
      // Inside brackets of both kinds, and around a comparison whose "<"
      // never closes.
      {"[1 + (2 * MAX(IIF(a > 0, a, 0), MasterData1))]", "MAX(IIF(a > 0, a, 0), MasterData1)"},
      {"[<MIN(x)>]", "MIN(x)"},
      {"[IIF(a < b, SUM(x), 0)]", "SUM(x)"},
      // A ")" or "," in quotes belongs to the argument.
      {"[SUM('a),b', MasterData1)]", "SUM('a),b', MasterData1)"},
      {"[MAX(\"it's\", B)]", "MAX(\"it's\", B)"},
      // Quoted text, other words and a blank before "(" are no calls.
      {"['SUM(x)' + \"COUNT(B)\"]", ""},
      {"[SUMMARY(x) + MySum(y) + sum (z)]", ""},
      {"SUM(x) outside the brackets", ""},
      // A call never closed takes the rest of its expression.
      {"[SUM(x, B]", "SUM(x, B"},
      // A call in a call's argument is part of that call.
      {"[SUM(COUNT(B))]", "SUM(COUNT(B))"},
  };
  const Scanner scanner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(Joined(scanner.Calls(QString::fromUtf8(c.Text))), c.Calls);
  }
}

TEST(AggregateScan, TakesTheExpressionDelimitersOfTheTextObject) {
  const Scanner scanner;
  const QString text = QStringLiteral("<%SUM(x)%> [AVG(y)]");
  EXPECT_EQ(Joined(scanner.Calls(text, QStringLiteral("<%,%>"))), "SUM(x)");
  // Without a comma there is no opening delimiter.
  EXPECT_EQ(Joined(scanner.Calls(text, QStringLiteral("<%"))), "");
}

TEST(AggregateScan, LooksIntoTheReportVariablesAnExpressionUses) {
  Scanner scanner;
  scanner.Variables[QStringLiteral("TOTAL")] = QStringLiteral("SUM(x, MasterData1) * RATE");
  scanner.Variables[QStringLiteral("RATE")] = QStringLiteral("COUNT(MasterData1)");
  EXPECT_EQ(Joined(scanner.Calls(QStringLiteral("[Total]"))), "SUM(x, MasterData1) | COUNT(MasterData1)");
  EXPECT_EQ(Joined(scanner.Calls(QStringLiteral("[1 + total]"))), "SUM(x, MasterData1) | COUNT(MasterData1)");
  // A field is looked up as a whole.
  EXPECT_EQ(Joined(scanner.Calls(QStringLiteral("[Orders.\"Amount\"]"))), "");
}

TEST(AggregateScan, AVariableThatRefersToItselfIsScannedOnce) {
  Scanner scanner;
  scanner.Variables[QStringLiteral("SELF")] = QStringLiteral("Self + SUM(x)");
  scanner.Variables[QStringLiteral("PING")] = QStringLiteral("Pong");
  scanner.Variables[QStringLiteral("PONG")] = QStringLiteral("MAX(y) + Ping");
  EXPECT_EQ(Joined(scanner.Calls(QStringLiteral("[Self]"))), "SUM(x)");
  EXPECT_EQ(Joined(scanner.Calls(QStringLiteral("[Ping] [Pong]"))), "MAX(y)");
  // Each variable doubling the next would otherwise scan the last 2^40 times.
  Scanner doubling;
  for (int i = 0; i < 40; ++i)
    doubling.Variables[QStringLiteral("V%1").arg(i)] = QStringLiteral("V%1 + V%1").arg(i + 1);
  doubling.Variables[QStringLiteral("V40")] = QStringLiteral("AVG(z)");
  EXPECT_EQ(Joined(doubling.Calls(QStringLiteral("[V0]"))), "AVG(z)");
}

TEST(AggregateScan, NestingIsBoundedAndTooDeepATextIsAnError) {
  Scanner scanner;
  const int deep = TkboAggregateScan::MaxDepth - 2;
  EXPECT_EQ(Joined(scanner.Calls(Nested("(", "SUM(x)", ")", deep))), "SUM(x)");
  const QString nested = Nested("(", "1", ")", 10000);
  EXPECT_EQ(MessageOf<EkboAggregateError>([&] { scanner.Calls(nested); }),
            QStringLiteral("an expression is nested more than 100 deep"));
  const QString angles = Nested("<", "1", ">", 10000);
  EXPECT_FALSE(MessageOf<EkboAggregateError>([&] { scanner.Calls(angles); }).isEmpty());
  // Every "<" of a long comparison chain matched to the end again.
  const QString unclosed = Nested("a <", "", "", 20000);
  EXPECT_EQ(MessageOf<EkboAggregateError>([&] { scanner.Calls(unclosed); }),
            QStringLiteral("the text is too large to look for aggregates in"));
  // Variables within variables count as nesting.
  for (int i = 0; i < 200; ++i)
    scanner.Variables[QStringLiteral("V%1").arg(i)] = QStringLiteral("V%1").arg(i + 1);
  EXPECT_EQ(MessageOf<EkboAggregateError>([&] { scanner.Calls(QStringLiteral("[V0]")); }),
            QStringLiteral("an expression is nested more than 100 deep"));
}

TEST(AggregateScan, ArgumentsSplitAtTheOuterCommasOutsideQuotes) {
  struct Case {
    const char* Text;
    int Position;
    const char* Args;  // joined by " | "
    int End;
  };
  const Case cases[] = {
      {"SUM(a)+1", 4, "a", 7},
      {"SUM( a , B , 2 )", 4, " a  |  B  |  2 ", 17},
      {"SUM()", 4, "", 6},
      {"MIN(IIF(a, (1,2), 3), B)", 4, "IIF(a, (1,2), 3) |  B", 25},
      {"MAX('a,b', \"c,d\")", 4, "'a,b' |  \"c,d\"", 18},
      {"SUM(a, B, 1, 2)", 4, "a |  B |  1 |  2", 16},
      // Unclosed: to the end of the text.
      {"SUM(a, (b", 4, "a |  (b", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    int position = c.Position;
    EXPECT_EQ(Joined(ParseAggregateArgs(QString::fromUtf8(c.Text), position)), c.Args);
    EXPECT_EQ(position, c.End);
  }
}

TEST(AggregateScan, ACallIsTakenApartIntoFunctionExpressionBandAndFlags) {
  struct Case {
    const char* Text;
    TkboAggregateFunction Func;
    const char* Expression;
    const char* Band;
    int Flags;
  };
  const Case cases[] = {
      {"SUM(<Orders.\"Amount\">, MasterData1)", agSum, "<Orders.\"Amount\">", "MasterData1", 0},
      {"avg( x , B , 3 )", agAvg, "x", "B", 3},
      {"Min(x)", agMin, "x", "", 0},
      {"MAX(x,,2)", agMax, "x", "", 2},
      {"COUNT(MasterData1, 2)", agCount, "", "MasterData1", 2},
      {"COUNT()", agCount, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const TkboAggregateCall call = kboParseAggregateCall(QString::fromUtf8(c.Text));
    EXPECT_EQ(call.Func, c.Func);
    EXPECT_EQ(call.Expression.toStdString(), c.Expression);
    EXPECT_EQ(call.BandName.toStdString(), c.Band);
    EXPECT_EQ(call.Flags, c.Flags);
  }
}

TEST(AggregateScan, MalformedCallsAreErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"SUM(x, B, 1, 2)", "SUM(x, B, 1, 2) has more than three arguments"},
      {"COUNT(B, 1, 2, 3)", "COUNT(B, 1, 2, 3) has more than three arguments"},
      {"SUM(x, B, one)", "the flags \"one\" of SUM(x, B, one) are no whole number"},
      {"COUNT(B, 1.5)", "the flags \"1.5\" of COUNT(B, 1.5) are no whole number"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(MessageOf<EkboAggregateError>([&call = text] {
                kboParseAggregateCall(QString::fromUtf8(call));
              }).toStdString(),
              message);
  }
}
