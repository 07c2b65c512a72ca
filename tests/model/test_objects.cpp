/*
 * Gives each test class its class information; all bodies are empty but the full view's, which
 * publishes the view fields by name.
 */
#include "tests/model/test_objects.h"

#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TTestMemo, c) {}
KBO_CLASS_INFO(TTestView, c) {}
KBO_CLASS_INFO(TTestFullView, c) {
  for (const char* name : {"Cursor", "DataField", "DataSet", "DataSetName", "Frame", "FillType", "Fill",
                           "BrushStyle", "Color", "TagStr", "URL"})
    c.publish(name);
}
KBO_CLASS_INFO(TTestBand, c) {}
KBO_CLASS_INFO(TTestDataSet, c) {}
