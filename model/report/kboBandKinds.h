// The band kinds other than data bands. Each publishes only the band fields
// it uses, and the flags of its own; the engine reads them by kind.
#pragma once

#include "model/report/kboBand.h"
#include "platform/values/kboVariant.h"

class TkboReportTitle : public TkboBand {
  KBO_CLASS(TkboReportTitle, TkboBand)
 public:
  using TkboBand::TkboBand;
};

class TkboReportSummary : public TkboBand {
  KBO_CLASS(TkboReportSummary, TkboBand)
 public:
  using TkboBand::TkboBand;
};

class TkboPageHeader : public TkboBand {
  KBO_CLASS(TkboPageHeader, TkboBand)
 public:
  using TkboBand::TkboBand;
  bool PrintOnFirstPage = true;
};

class TkboPageFooter : public TkboBand {
  KBO_CLASS(TkboPageFooter, TkboBand)
 public:
  using TkboBand::TkboBand;
  bool PrintOnFirstPage = true;
  bool PrintOnLastPage = true;
};

class TkboHeader : public TkboBand {
  KBO_CLASS(TkboHeader, TkboBand)
 public:
  using TkboBand::TkboBand;
  bool ReprintOnNewPage = false;
};

class TkboFooter : public TkboBand {
  KBO_CLASS(TkboFooter, TkboBand)
 public:
  using TkboBand::TkboBand;
};

class TkboGroupHeader : public TkboBand {
  KBO_CLASS(TkboGroupHeader, TkboBand)
 public:
  using TkboBand::TkboBand;
  // The prepared pages keep a drill-down group's name with its header.
  QByteArray Diff(TkboComponent* reference) override;

  // The expression whose change of value breaks the group.
  QString Condition;
  QString DrillName;
  bool DrillDown = false;
  bool ExpandDrillDown = false;
  bool ShowFooterIfDrillDown = false;
  bool ShowChildIfDrillDown = false;
  bool KeepTogether = false;
  bool ReprintOnNewPage = false;
  bool ResetPageNumbers = false;

  // Connected by the engine before a run.
  TkboBand* Footer = nullptr;
  // The condition's value for the group being printed.
  Variant LastValue;
};

class TkboGroupFooter : public TkboBand {
  KBO_CLASS(TkboGroupFooter, TkboBand)
 public:
  using TkboBand::TkboBand;
  bool HideIfSingleDataRecord = false;
};

// Printed after the band whose Child it is.
class TkboChild : public TkboBand {
  KBO_CLASS(TkboChild, TkboBand)
 public:
  using TkboBand::TkboBand;
};

class TkboColumnHeader : public TkboBand {
  KBO_CLASS(TkboColumnHeader, TkboBand)
 public:
  using TkboBand::TkboBand;
};

class TkboColumnFooter : public TkboBand {
  KBO_CLASS(TkboColumnFooter, TkboBand)
 public:
  using TkboBand::TkboBand;
};

class TkboOverlay : public TkboBand {
  KBO_CLASS(TkboOverlay, TkboBand)
 public:
  using TkboBand::TkboBand;
  bool PrintOnTop = false;
};
