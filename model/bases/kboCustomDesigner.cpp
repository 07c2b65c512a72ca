/*
 * Holds the designer's factory pointer, its modified flag and its start event's type.
 */
#include "model/bases/kboCustomDesigner.h"

#include "model/report/kboReport.h"

TkboDesignerClass kboDesignerClass = nullptr;

TkboCustomDesigner::TkboCustomDesigner(QWidget* owner, TkboReport* report, bool previewDesigner)
    : QWidget(owner, Qt::Window), FReport(report), FIsPreviewDesigner(previewDesigner) {}

void TkboCustomDesigner::SetModified(bool value) {
  FModified = value;
  if (value) FReport->SetModified(true);
}

QEvent::Type kboDesignerStartEvent() {
  // Registered once, on the first call, so later calls return the same type.
  static const auto type = QEvent::Type(QEvent::registerEventType());
  return type;
}
