/*
 * Starts and stops of the design tools are counted: an extra pair leaves the class pointers set,
 * the last stop nulls them, and a closing start restores them.
 */
#include <gtest/gtest.h>

#include "designer/seams/kboDialogOpeners.h"
#include "designtools/kboDesignToolsInit.h"
#include "model/bases/kboCustomDesigner.h"
#include "model/bases/kboCustomEngine.h"

namespace {

TEST(DesignToolsStartupTest, CountedAboveTheDesigner) {
  kbo::InitDesignTools();
  kbo::DoneDesignTools();
  EXPECT_NE(kboEngineClass, nullptr);  // the program's own start still holds
  kbo::DoneDesignTools();
  EXPECT_EQ(kboEngineClass, nullptr);
  EXPECT_EQ(kboDesignerClass, nullptr);
  kbo::InitDesignTools();
  EXPECT_NE(kboEngineClass, nullptr);
}

}  // namespace
