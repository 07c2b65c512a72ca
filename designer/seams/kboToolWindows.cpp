#include "designer/seams/kboToolWindows.h"

TkboToolFactories& kboToolFactories() {
  static TkboToolFactories factories;
  return factories;
}
