// What the report wizard builds from its choices: a new report with a
// title, column headers, group headers and footers, one master data band
// and a page footer, on the report's page 1. No window is involved.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class TkboDataSet;
class TkboReport;
class TkboStyles;

// The wizard dialog's choices.
struct TkboWizardChoices {
  TkboDataSet* DataSet = nullptr;  // null: no fields, no groups
  QStringList Fields;              // the column fields, in order
  QStringList Groups;              // the group fields, outermost first
  bool Portrait = true;
  bool Tabular = true;  // else columnar
  bool FitWidth = true;
  TkboStyles* Style = nullptr;  // the chosen style set; null leaves objects unstyled
  bool DotMatrix = false;
};

// The widths of the column fields: each header's and data's measured width
// and the width the column gets.
struct TkboWizardColumns {
  std::vector<double> HeaderWidth, DataWidth, Width;
  double TotalWidth = 0, TotalHeaderWidth = 0, Extra = 0, MaxHeaderWidth = 0;

  // Adds a column of these measured widths to the sums.
  void Add(double headerWidth, double dataWidth);
  // Shrinks the columns to PageWidth when they are wider: in proportion to
  // their headers when even the headers do not fit, else by taking the
  // overflow from the columns whose data is wider than their header.
  void FitTo(double pageWidth);
};

// Empties the report into a new one: no file name, the dot-matrix flag, a
// data page "Data" and a page "Page1" with its defaults.
void kboMakeEmptyReport(TkboReport& report, bool dotMatrix);

// Measures the column fields with scratch text objects in the set's
// "Header" and "Data" styles.
TkboWizardColumns kboMeasureWizardColumns(const TkboWizardChoices& choices);

// Builds the report on the report's page 1 (made by kboMakeEmptyReport):
// raises when there is no such page.
void kboBuildWizardReport(TkboReport& report, const TkboWizardChoices& choices);
