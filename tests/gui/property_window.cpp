// The object inspector of a test designer over one memo, in a window of its
// own, for the walk that drives it on a real display.
#include <QVBoxLayout>

#include "designtools/kboDesignToolsInit.h"
#include "designtools/properties/kboPropertyWindow.h"
#include "model/objects/kboMemoView.h"
#include "model/propedit/kboPropertyList.h"
#include "model/report/kboDataBand.h"
#include "model/util/kboErrorGuard.h"
#include "tests/designer/test_designer.h"

namespace {

int RunWindow(TkboApplication& app) {
  TestDesigner designer;
  designer.setWindowTitle(QStringLiteral("Inspector test"));
  auto* band = kbo::Create<TkboMasterData>(designer.ReportPage());
  band->SetName(QStringLiteral("MasterData1"));
  auto* memo = kbo::Create<TkboMemoView>(band);
  memo->SetName(QStringLiteral("Memo1"));
  memo->SetWidth(100);
  designer.UpdateObjects();

  auto* layout = new QVBoxLayout(&designer);
  TkboObjectInspector* inspector = TkboObjectInspector::Create(&designer);
  inspector->setFeatures(QDockWidget::NoDockWidgetFeatures);
  layout->addWidget(inspector);
  designer.resize(340, 640);
  inspector->SetObjects(QList<TObject*>(designer.Objects().begin(), designer.Objects().end()));
  inspector->SetSelectedObjects({memo});
  designer.show();
  // The walk's row, scrolled into view.
  for (int i = 0; i < inspector->Count(); ++i)
    if (inspector->Row(i)->Item->Editor()->GetName() == QLatin1String("HAlign")) inspector->SetItemIndex(i);
  const int rc = app.exec();
  delete inspector;
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  TkboApplication app(argc, argv);
  kbo::InitDesignTools();
  const int rc = RunWindow(app);
  kbo::DoneDesignTools();
  return rc;
}
