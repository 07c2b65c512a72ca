/*
 * Ties the services object to its designer as a QObject child and finds it again through that
 * parentage.
 */
#include "designer/seams/kboDesignerServices.h"

#include "designer/core/kboDesignerCore.h"

#include "model/bases/kboCustomDesigner.h"

TkboDesignerServices::TkboDesignerServices(TkboCustomDesigner& designer) : QObject(&designer) {}

TkboDesignerServices* kboDesignerServices(TkboCustomDesigner* designer) {
  // Looks at direct children only, so services deeper in the tree are not found.
  return designer ? designer->findChild<TkboDesignerServices*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

TkboDesignerUnits TkboDesignerServices::DesignerUnits() const { return Core().Units(); }
