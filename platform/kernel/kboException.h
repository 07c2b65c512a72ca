// The one base class of every failure the library raises: an exception that
// carries a message text, as the original runtime's Exception does.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class Exception : public std::exception {
 public:
  explicit Exception(const QString& message) : FMessage(message), FUtf8(message.toUtf8()) {}
  const QString& Message() const { return FMessage; }
  void SetMessage(const QString& message) {
    FMessage = message;
    FUtf8 = message.toUtf8();
  }
  const char* what() const noexcept override { return FUtf8.constData(); }

 private:
  QString FMessage;
  QByteArray FUtf8;
};

// Declares an exception class derived from another with the same constructor.
#define KBO_EXCEPTION(Name, Base) \
  class Name : public Base {      \
   public:                        \
    using Base::Base;             \
  }

KBO_EXCEPTION(EComponentError, Exception);
KBO_EXCEPTION(EConvertError, Exception);
KBO_EXCEPTION(EListError, Exception);
KBO_EXCEPTION(EStringListError, EListError);
KBO_EXCEPTION(EPropertyError, Exception);
KBO_EXCEPTION(EAbort, Exception);
