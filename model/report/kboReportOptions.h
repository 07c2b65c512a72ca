// The report options: what describes a report (author, dates, version,
// picture), its connection and init strings, and its password with the
// question that guards loading a protected template.
#pragma once

#include <QString>
#include <memory>

#include "platform/graphics/kboPicture.h"
#include "platform/kernel/kboClasses.h"
#include "platform/kernel/kboStringList.h"
#include "platform/values/kboSysUtils.h"

class TkboReport;

// The form a template stores its password in: each byte of its UTF-8 text
// lowered by a fixed amount, the bytes outside printable ASCII (and the
// percent sign) written as "%" and two hexadecimal digits, so that any
// password round-trips through the file. It keeps a password from being
// read at a glance; it protects nothing.
QString kboScramblePassword(const QString& password);
// And back; a text that is no stored form comes back as some other text.
QString kboUnscramblePassword(const QString& stored);

class TkboReportOptions : public TPersistent {
  KBO_CLASS(TkboReportOptions, TPersistent)
 public:
  explicit TkboReportOptions(TkboReport* report);
  // Under OptionsOnly the descriptive options stay; the name, strings and
  // passwords are emptied in every case (the supplied password stays).
  void Clear();
  // Copies the published options only.
  void Assign(TPersistent* source) override;
  // True without asking when there is no password or it was accepted or
  // supplied already; otherwise asks for it.
  bool CheckPassword();
  // Asks the user for Password: true when it was typed. A wrong or missing
  // answer is listed in the report's errors and reported by its silent mode.
  bool AskPassword(const QString& password);

  TkboReport* Report() const { return FReport; }
  TStrings* Description() const { return FDescription.get(); }
  void SetDescription(TStrings* value) { FDescription->Assign(value); }
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* value) { FPicture->Assign(value); }

  QString Author;
  bool Compressed = false;
  QString ConnectionName;
  TDateTime CreateDate = 0;
  QString InitString;
  QString Name;
  TDateTime LastChange = 0;
  QString Password;
  QString VersionBuild, VersionMajor, VersionMinor, VersionRelease;

  // The password last entered correctly or last saved with.
  QString AcceptedPassword;
  // Given by the caller before loading; accepted without asking.
  QString SuppliedPassword;
  // Loading reads only the options.
  bool OptionsOnly = false;

 private:
  TkboReport* FReport;
  std::unique_ptr<TStringList> FDescription = std::make_unique<TStringList>();
  std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
};
