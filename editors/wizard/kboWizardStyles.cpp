/*
 * Supplies the wizard with its style sets and with the small reports shown in its previews. Styles
 * come from a file when it yields at least one set, and from the built-in sheet otherwise. The
 * previews are kept as tables of text objects, which LoadSample writes out as a report template
 * and has the report read back. The samples hold style names only, so the dialog gives them a
 * style set after loading.
 */
#include "editors/wizard/kboWizardStyles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <span>
#include <vector>

#include "model/report/kboReport.h"
#include "model/report/kboStyleSheet.h"
#include "model/util/kboRes.h"
#include "platform/io/kboStreams.h"

namespace {

// Four sets of the six styles the wizard gives its objects.
const char BuiltInStyles[] = R"(<?xml version="1.0" encoding="utf-8"?>
<stylesheet>
<style Name="Kobalo">
<item Name="Title" Color="8421504" Font.Color="16777215" Font.Height="-16" Font.Style="1"/>
<item Name="Header" Color="536870911" Font.Color="128" Font.Style="1"/>
<item Name="Group header" Color="16053492" Font.Color="128" Font.Style="1"/>
<item Name="Data" Color="536870911"/>
<item Name="Group footer" Color="536870911" Font.Style="1"/>
<item Name="Header line" Color="536870911" Frame.Typ="8" Frame.Width="2"/>
</style>
<style Name="Standard">
<item Name="Title" Color="536870911" Font.Height="-16" Font.Style="1"/>
<item Name="Header" Color="536870911" Font.Style="1"/>
<item Name="Group header" Color="536870911" Frame.Typ="8"/>
<item Name="Data" Color="536870911"/>
<item Name="Group footer" Color="536870911" Frame.Typ="4"/>
<item Name="Header line" Color="536870911" Frame.Typ="8" Frame.Width="2"/>
</style>
<style Name="Soft gray">
<item Name="Title" Color="14211288" Font.Height="-16" Font.Style="1"/>
<item Name="Header" Color="15790320" Font.Style="1"/>
<item Name="Group header" Color="15790320" Font.Style="1"/>
<item Name="Data" Color="536870911" Font.Style="0"/>
<item Name="Group footer" Color="536870911" Frame.Typ="4"/>
<item Name="Header line" Color="536870911" Frame.Width="2"/>
</style>
<style Name="Corporate">
<item Name="Title" Color="0" Font.Color="16777215" Font.Height="-16" Font.Style="1"/>
<item Name="Header" Color="0" Font.Color="16777215" Font.Style="1"/>
<item Name="Group header" Color="52479" Font.Style="1"/>
<item Name="Data" Color="536870911"/>
<item Name="Group footer" Color="536870911" Font.Style="1"/>
<item Name="Header line" Color="536870911" Frame.Width="2"/>
</style>
</stylesheet>
)";

// How LoadSample aligns a text: alCentre centres it both ways, alMiddle only vertically, and
// alNone writes no alignment at all.
enum TAlign { alNone, alCentre, alMiddle };

// One text object of a sample. Style is the name of one of the six styles in the built-in sets.
// The texts are literals, so copies of the struct hold pointers that stay valid.
struct TSampleMemo {
  double Left, Top, Width, Height;
  const char* Style;
  const char* Text;
  TAlign Align = alNone;
};

// The row height in both layout samples; the columnar tops advance by it, as in 26.45671 +
// 18.89765 = 45.35436.
constexpr double Row = 18.89765;

// Uses each of the six styles at least once, so the preview has an example of what a set defines
// for them. The header line shares its top with the header cells and is listed before them.
const TSampleMemo StyleSample[] = {
    {0, 0, 439.65337, 26, "Title", "Customers", alCentre},
    {0, 36, 253, 20, "Header line", ""},
    {0, 36, 126.96846, 20, "Header", "Company"},
    {137.74799, 36, 126.2047, 20, "Header", "Address"},
    {0, 60.47248, 264.5671, 26.45671, "Group header", "Action Club", alMiddle},
    {0, 92, 126.96846, 20, "Data", "Action Club"},
    {137.74799, 92, 126.2047, 20, "Data", "PO Box 5451-F"},
    {0, 112, 126.96846, 20, "Data", "Action Diver Supply"},
    {137.74799, 112, 126.2047, 20, "Data", "Blue Spar Box #3"},
    {0, 132, 126.96846, 20, "Data", "Adventure Undersea"},
    {137.74799, 132, 126.2047, 20, "Data", "PO Box 744"},
    {0, 157.98423, 264.47248, 18, "Group footer", "Count: 3"},
};

const TSampleMemo SampleTitle = {0, 0, 338.1107, 22.67718, "Title", "Report", alCentre};

const char* const Companies[][2] = {
    {"Action Club", "PO Box 5451-F"},        {"Action Diver Supply", "Blue Spar Box #3"},
    {"Adventure Undersea", "PO Box 744"},    {"American SCUBA Supply", "1739 Atlantic Avenue"},
    {"Aquatic Drama", "921 Everglades Way"}, {"Blue Glass Happiness", "6345 W. Shore Lane"},
};

// Two records with one blank row between them, as the columnar layout gives: 83.14966 plus two
// rows of 18.89765 is 120.94496. The second one stops after three fields.
const TSampleMemo ColumnarSample[] = {
    SampleTitle,
    {0, 26.45671, 64, Row, "Header", "Company"},
    {82.89765, 26.45671, 225, Row, "Data", "Action Club"},
    {0, 45.35436, 64, Row, "Header", "Address"},
    {82.89765, 45.35436, 225, Row, "Data", "PO Box 5451-F"},
    {0, 64.25201, 64, Row, "Header", "Phone"},
    {82.89765, 64.25201, 114, Row, "Data", "813-870-0239"},
    {0, 83.14966, 64, Row, "Header", "FAX"},
    {82.89765, 83.14966, 114, Row, "Data", "813-870-0282"},
    {0, 120.94496, 64, Row, "Header", "Company"},
    {82.89765, 120.94496, 225, Row, "Data", "Action Diver Supply"},
    {0, 139.84261, 64, Row, "Header", "Address"},
    {82.89765, 139.84261, 225, Row, "Data", "Blue Spar Box #3"},
    {0, 158.74026, 64, Row, "Header", "Phone"},
    {82.89765, 158.74026, 114, Row, "Data", "22-44-500211"},
};

std::vector<TSampleMemo> TabularSample() {
  std::vector<TSampleMemo> memos = {SampleTitle,
                                    {0, 26.45671, 151.1812, 22.67718, "Header", "Company"},
                                    {151.1812, 26.45671, 139.84261, 22.67718, "Header", "Address"}};
  // Just below the header cells: 26.45671 + 22.67718. The six companies then run down to a last
  // row at 143.62214.
  double top = 49.13389;
  for (const auto& company : Companies) {
    memos.push_back({0, top, 151.1812, Row, "Data", company[0]});
    memos.push_back({151.1812, top, 139.84261, Row, "Data", company[1]});
    top += Row;
  }
  return memos;
}

// Template numbers with the comma these samples have always been stored
// with; the report's reader takes both.
QByteArray Number(double value) { return QByteArray::number(value, 'g', 15).replace('.', ','); }

// Turns quotes, ampersands and angle brackets into entities, so the text can stand inside a quoted
// attribute.
QByteArray Escaped(const char* text) { return QString::fromUtf8(text).toHtmlEscaped().toUtf8(); }

void LoadSample(TkboReport& report, std::span<const TSampleMemo> memos) {
  QByteArray text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TkboReport>\n<TkboReportPage Name=\"Page1\">\n";
  int n = 0;
  for (const TSampleMemo& m : memos) {
    text += "<TkboMemoView Name=\"Memo" + QByteArray::number(++n) + "\" Left=\"" + Number(m.Left) +
            "\" Top=\"" + Number(m.Top) + "\" Width=\"" + Number(m.Width) + "\" Height=\"" +
            Number(m.Height) + "\" Style=\"" + Escaped(m.Style) + "\" Text=\"" + Escaped(m.Text) + '"';
    if (m.Align == alCentre) text += " HAlign=\"haCenter\"";
    if (m.Align != alNone) text += " VAlign=\"vaCenter\"";
    text += "/>\n";
  }
  text += "</TkboReportPage>\n</TkboReport>\n";
  TStringStream stream(text);
  report.LoadFromStream(stream);
}

}  // namespace

// Needs the application object to exist, from which Qt takes the directory of the executable.
QString kboWizardStyleFile() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/wizstyle.xml");
}

// The sheet gets the built-in styles when the file is absent, cannot be read or holds no set. Only
// the last two return a problem text, for the caller to show; an absent file is normal and returns
// an empty string.
QString kboLoadWizardStyles(TkboStyleSheet& sheet, const QString& fileName) {
  QString problem;
  if (QFileInfo::exists(fileName)) {
    try {
      sheet.LoadFromFile(fileName);
      if (sheet.Count() > 0) return QString();
      problem = kboResources().Get(QStringLiteral("wzNoStyles"));
    } catch (const std::exception& e) {
      problem = QString::fromUtf8(e.what());
    }
    // Passing both arguments in one call keeps a place marker such as %2 inside the file name from
    // being replaced by the problem text.
    problem = kboResources().Get(QStringLiteral("wzStyleFileError")).arg(fileName, problem);
  }
  TStringStream stream{QByteArray(BuiltInStyles)};
  sheet.LoadFromStream(stream);
  return problem;
}

void kboLoadStyleSample(TkboReport& report) { LoadSample(report, StyleSample); }

void kboLoadLayoutSample(TkboReport& report, bool tabular) {
  // The temporary vector lives until LoadSample returns, so the span over it stays valid.
  if (tabular)
    LoadSample(report, TabularSample());
  else
    LoadSample(report, ColumnarSample);
}
