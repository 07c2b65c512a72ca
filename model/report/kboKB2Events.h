// Hooks through which a reader of an older report format can take over
// loading a template and looking up values. The program installs none; the
// holder exists between the model's start-up and shut-down.
#pragma once

#include <QString>
#include <functional>

#include "platform/values/kboVariant.h"

class TStream;
class TkboReport;

struct TkboKB2Events {
  // Loads Stream into Report; answers whether it took the stream.
  std::function<bool(TkboReport* report, TStream& stream)> LoadFromStream;
  // The value of Name; answers whether it knew the name.
  std::function<bool(TkboReport* report, const QString& name, Variant& value)> GetValue;
  // The value of a name nothing else knows.
  std::function<Variant(TkboReport* report, const QString& name)> UnknownName;
  // Called as the report script is prepared, with the report whose run it is.
  std::function<void(TkboReport* report)> PrepareScript;
  // The file pattern of the older format ("*.kb2"), which the designer's open
  // dialog offers beside its own while LoadFromStream is set.
  QString Filter;
};

// Null outside the model's start-up and shut-down.
TkboKB2Events* kboKB2Events();
void kboCreateKB2Events();
void kboFreeKB2Events();
