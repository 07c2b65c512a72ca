#include "designer/seams/kboDesignerServices.h"

#include "model/bases/kboCustomDesigner.h"

TkboDesignerServices* kboDesignerServices(TkboCustomDesigner* designer) {
  return dynamic_cast<TkboDesignerServices*>(designer);
}
