/*
 * Checks that a script makes the registered modules once each, in rank order, and can drop and
 * remake them. The registry is shared by the whole process, so SetUp takes the real libraries out
 * and puts numbered test modules in, and TearDown reverses that. AddRTTI runs the factories; each
 * module's constructor notes its number in Made and adds a constant.
 */
#include <gtest/gtest.h>

#include "script/classes/zq_iclassesrtti.h"
#include "script/core/zq_iinterpreter.h"
#include "script/core/zq_imodules.h"
#include "script/dialogs/zq_idialogsrtti.h"
#include "script/graphics/zq_igraphicsrtti.h"
#include "script/inifiles/zq_iinirtti.h"
#include "script/sysfuncs/zq_isysfunctions.h"
#include "tests/script/zq_test_util.h"

namespace {

// A global, because the factories are called by the script and cannot hand anything to the test;
// SetUp empties it.
QStringList Made;

// Modules record their making and register a constant of their own.
template <int N>
class RankModule : public TzqRTTIModule {
 public:
  explicit RankModule(TzqScript* script) : TzqRTTIModule(script) {
    Made << QString::number(N);
    script->AddConst(QStringLiteral("Const%1").arg(N), QStringLiteral("Variant"), N);
  }
};

class ZqModules : public ::testing::Test {
 protected:
  void SetUp() override {
    Made.clear();
    // Only the modules of the test: the script layer's libraries step aside.
    zqUnregisterRTTIModule(zqMakeModule<TzqSysFunctions>);
    zqUnregisterRTTIModule(zqMakeModule<zq_iclassesrtti::TFunctions>);
    zqUnregisterRTTIModule(zqMakeModule<zq_igraphicsrtti::TFunctions>);
    zqUnregisterRTTIModule(zqMakeModule<zq_idialogsrtti::TFunctions>);
    zqUnregisterRTTIModule(zqMakeModule<zq_iinirtti::TFunctions>);
    // Registered out of rank order, one twice.
    zqRegisterRTTIModule(zmrReport, zqMakeModule<RankModule<5>>);
    zqRegisterRTTIModule(zmrSystem, zqMakeModule<RankModule<1>>);
    zqRegisterRTTIModule(zmrReportObjects, zqMakeModule<RankModule<8>>);
    zqRegisterRTTIModule(zmrClasses, zqMakeModule<RankModule<2>>);
    zqRegisterRTTIModule(zmrSystem, zqMakeModule<RankModule<1>>);
  }
  // Tests that run later in the same process need the libraries back, each under its own rank.
  void TearDown() override {
    for (TzqModuleFactory f : {zqMakeModule<RankModule<1>>, zqMakeModule<RankModule<2>>,
                               zqMakeModule<RankModule<5>>, zqMakeModule<RankModule<8>>})
      zqUnregisterRTTIModule(f);
    zqRegisterRTTIModule(zmrSystem, zqMakeModule<TzqSysFunctions>);
    zqRegisterRTTIModule(zmrClasses, zqMakeModule<zq_iclassesrtti::TFunctions>);
    zqRegisterRTTIModule(zmrGraphics, zqMakeModule<zq_igraphicsrtti::TFunctions>);
    zqRegisterRTTIModule(zmrDialogs, zqMakeModule<zq_idialogsrtti::TFunctions>);
    zqRegisterRTTIModule(zmrIniFile, zqMakeModule<zq_iinirtti::TFunctions>);
  }
};

TEST_F(ZqModules, AddRTTIMakesEachModuleOnceInRankOrder) {
  // Five registrations leave four entries: the repeated one is not kept twice.
  EXPECT_EQ(zqRTTIModules().size(), 4u);
  Owned<TzqScript> s(kbo::Create<TzqScript>(nullptr));
  const int host = 0;
  // The host's tag must not end up on the modules' items; AddRTTI uses its own tag and leaves null
  // behind, not the host's.
  s->OwnerTag = &host;
  s->AddRTTI();
  // The second call makes nothing, so Made still lists four modules.
  s->AddRTTI();
  EXPECT_EQ(Made, (QStringList{"1", "2", "5", "8"}));
  EXPECT_TRUE(s->ModulesAdded);
  EXPECT_EQ(s->OwnerTag, nullptr);
  EXPECT_EQ(s->Find(QStringLiteral("Const5"))->OwnerTag, TzqScript::ModuleTag());

  s->AddVariable(QStringLiteral("mine"), QStringLiteral("Variant"), 0);
  s->Clear();
  EXPECT_NE(s->Find(QStringLiteral("Const1")), nullptr);
  // Four modules and their four constants remain; the variable "mine" is gone.
  EXPECT_EQ(s->Count(), 8);
  s->ClearModules();
  EXPECT_EQ(s->Count(), 0);
  EXPECT_FALSE(s->ModulesAdded);
  s->AddRTTI();  // again after ClearModules
  // Made counts both rounds, four modules each.
  EXPECT_EQ(Made.size(), 8);
}

}  // namespace
