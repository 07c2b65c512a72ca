// A class registered for the length of a test when the registry lacks it;
// only a registration made here is taken back, so that the model's own
// classes stay for the tests that run after it in the same program.
#pragma once

#include "platform/kernel/kboReflection.h"

class TempClassRegistration {
 public:
  explicit TempClassRegistration(const kbo::ClassInfo& info)
      : FInfo(info), FMade(!kbo::GetClass(info.Name())) {
    if (FMade) kbo::RegisterClass(FInfo);
  }
  ~TempClassRegistration() {
    if (FMade) kbo::UnRegisterClass(FInfo);
  }
  TempClassRegistration(const TempClassRegistration&) = delete;
  TempClassRegistration& operator=(const TempClassRegistration&) = delete;

 private:
  const kbo::ClassInfo& FInfo;
  const bool FMade;
};
