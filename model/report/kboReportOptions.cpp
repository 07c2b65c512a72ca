/*
 * Publishes the options a report carries, resets and copies them, and puts a question before a
 * template that has a password. CheckPassword compares the template's password with the one
 * accepted earlier and the one supplied by the caller, and turns to AskPassword only when neither
 * matches; a right answer is remembered as accepted. The two free functions at the end convert a
 * password to its stored form and back, and stay inverses only while both use the same shift and
 * escape rule.
 */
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
  // If this survived, a template read afterwards with the same password would pass CheckPassword
  // without a question.
  AcceptedPassword.clear();
}

// AcceptedPassword, SuppliedPassword and OptionsOnly stay as they are in the target, so a copy
// that takes over a password still has to pass CheckPassword by its own means.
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
  if (!AskPassword(Password)) return false;
  AcceptedPassword = Password;
  return true;
}

bool TkboReportOptions::AskPassword(const QString& password) {
  // An empty optional counts as a wrong answer; the comparison is exact, case included.
  if (std::optional<QString> typed = kboAskPassword(); typed && *typed == password) return true;
  // Neither the password nor what was typed goes into the list or the message.
  if (FReport) {
    FReport->Errors().Add(kboResources().Get(kInvalidPassword));
    kboReportErrors(FReport);
  }
  return false;
}

namespace {
// Chosen once: files saved with it must keep opening.
constexpr unsigned char kPasswordShift = 10;

bool IsStoredAsItself(unsigned char byte) { return byte > 0x20 && byte < 0x7F && byte != '%'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

QString kboScramblePassword(const QString& password) {
  QByteArray stored;
  for (const char c : password.toUtf8()) {
    // The subtraction wraps within a byte: "A" (0x41) becomes "7" (0x37), while 0x05 becomes 0xFB
    // and is written as "%FB".
    const auto byte = static_cast<unsigned char>(static_cast<unsigned char>(c) - kPasswordShift);
    if (IsStoredAsItself(byte)) {
      stored.append(char(byte));
    } else {
      stored.append('%');
      // Padded because the reader takes exactly two digits: 0x0F is lowered to 5 and must be
      // written "%05".
      stored.append(QByteArray::number(byte, 16).toUpper().rightJustified(2, '0'));
    }
  }
  return QString::fromLatin1(stored);
}

QString kboUnscramblePassword(const QString& stored) {
  const QByteArray text = stored.toUtf8();
  QByteArray password;
  for (qsizetype i = 0; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    // A percent sign without two hexadecimal digits after it is taken as an ordinary byte.
    if (byte == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      byte = static_cast<unsigned char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    }
    password.append(char(static_cast<unsigned char>(byte + kPasswordShift)));
  }
  // Decoded only once all bytes are there, since one character may span several of them in UTF-8.
  return QString::fromUtf8(password);
}
