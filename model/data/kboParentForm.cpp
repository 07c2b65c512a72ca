#include "model/data/kboParentForm.h"

namespace {
TParentForm*& ParentFormInstance() {
  static TParentForm* form = nullptr;
  return form;
}
}  // namespace

// Native window handles are made and dropped by Qt as needed, so the form
// needs no handling of its own for them.
TParentForm::TParentForm() { setObjectName(QStringLiteral("kboParentForm")); }

TParentForm* kboParentForm() {
  TParentForm*& form = ParentFormInstance();
  if (!form) form = new TParentForm();
  return form;
}

void kboDetachParentFormControls() {
  TParentForm* form = ParentFormInstance();
  if (!form) return;
  while (QWidget* child = form->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    child->setParent(nullptr);
}

void kboFreeParentForm() {
  kboDetachParentFormControls();
  delete ParentFormInstance();
  ParentFormInstance() = nullptr;
}
