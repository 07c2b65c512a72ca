#include "model/report/kboReportOptions.h"

#include "model/bases/kboPasswordDialog.h"
#include "model/report/kboReport.h"
#include "model/util/kboMessages.h"
#include "model/util/kboRes.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboReportOptions, c) {
  using O = TkboReportOptions;
  c.prop("Author", &O::Author, &O::Author);
  c.prop("Compressed", &O::Compressed, &O::Compressed).def(false);
  c.prop("ConnectionName", &O::ConnectionName, &O::ConnectionName);
  c.prop("CreateDate", &O::CreateDate, &O::CreateDate).type("TDateTime");
  c.prop("Description", &O::Description, &O::SetDescription);
  c.prop("InitString", &O::InitString, &O::InitString);
  c.prop("Name", &O::Name, &O::Name);
  c.prop("LastChange", &O::LastChange, &O::LastChange).type("TDateTime");
  c.prop("Password", &O::Password, &O::Password);
  c.prop("Picture", &O::Picture, &O::SetPicture);
  c.prop("VersionBuild", &O::VersionBuild, &O::VersionBuild);
  c.prop("VersionMajor", &O::VersionMajor, &O::VersionMajor);
  c.prop("VersionMinor", &O::VersionMinor, &O::VersionMinor);
  c.prop("VersionRelease", &O::VersionRelease, &O::VersionRelease);
}

TkboReportOptions::TkboReportOptions(TkboReport* report) : FReport(report) {
  CreateDate = Now();
  LastChange = CreateDate;
}

void TkboReportOptions::Clear() {
  if (!OptionsOnly) {
    Author.clear();
    Compressed = false;
    CreateDate = Now();
    LastChange = CreateDate;
    FDescription->Clear();
    FPicture->Assign(nullptr);
    VersionBuild.clear();
    VersionMajor.clear();
    VersionMinor.clear();
    VersionRelease.clear();
  }
  ConnectionName.clear();
  InitString.clear();
  Name.clear();
  Password.clear();
  AcceptedPassword.clear();
}

void TkboReportOptions::Assign(TPersistent* source) {
  auto* src = kbo::As<TkboReportOptions>(source);
  if (!src) return;
  Author = src->Author;
  Compressed = src->Compressed;
  ConnectionName = src->ConnectionName;
  CreateDate = src->CreateDate;
  SetDescription(src->Description());
  InitString = src->InitString;
  Name = src->Name;
  LastChange = src->LastChange;
  Password = src->Password;
  SetPicture(src->Picture());
  VersionBuild = src->VersionBuild;
  VersionMajor = src->VersionMajor;
  VersionMinor = src->VersionMinor;
  VersionRelease = src->VersionRelease;
}

namespace {
// No built-in table holds this key, so it reads as itself unless a language
// file translates it.
const QString kInvalidPassword = QStringLiteral("Invalid password");
}  // namespace

bool TkboReportOptions::CheckPassword() {
  if (Password.isEmpty() || Password == AcceptedPassword || Password == SuppliedPassword) return true;
  if (std::optional<QString> typed = kboAskPassword(); typed && *typed == Password) {
    AcceptedPassword = Password;
    return true;
  }
  // Neither the password nor what was typed goes into the list or the message.
  if (FReport) {
    FReport->Errors().Add(kboResources().Get(kInvalidPassword));
    kboReportErrors(FReport);
  }
  return false;
}
