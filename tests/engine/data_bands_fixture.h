// Reports over user datasets whose fields the test gives, one value per
// record: "[O]" in a memo or a condition reads field O of the current record
// of its dataset.
#pragma once

#include <map>
#include <vector>

#include "tests/engine/engine_fixture.h"

class DataBandsTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    fields.clear();
    // Expressions with literals need the script's types.
    ASSERT_TRUE(report->PrepareScript());
    report->OnGetValue = [this](const QString& name, Variant& value) {
      const auto found = fields.find(name);
      if (found == fields.end()) return;
      const auto& [dataSet, values] = found->second;
      const int recNo = dataSet->RecNo();
      if (recNo >= 0 && recNo < int(values.size())) value = values[size_t(recNo)];
    };
  }
  // A dataset with one record per value of its first field; further fields
  // have as many values.
  TkboUserDataSet* AddFields(const QString& dataSetName, const std::map<QString, QStringList>& columns) {
    TkboUserDataSet* ds = AddDataSet(dataSetName, int(columns.begin()->second.size()));
    for (const auto& [name, texts] : columns) {
      std::vector<Variant> values;
      for (const QString& text : texts) values.emplace_back(text);
      AddField(ds, name, std::move(values));
    }
    return ds;
  }
  // A field of values of any kind.
  void AddField(TkboUserDataSet* ds, const QString& name, std::vector<Variant> values) {
    fields[name] = {ds, std::move(values)};
  }
  // A data band of class T at Top holding a memo "Name=Text".
  template <class T>
  T* AddBandWithMemo(const QString& name, double top, const QString& memoName, const QString& text) {
    T* band = AddBand<T>(page, name, top, 20);
    AddMemo(band, memoName, text);
    return band;
  }
  // Every prepared page's output, pages joined by " | ".
  std::string Flat() {
    std::string all;
    for (const std::string& one : Output()) all += (all.empty() ? "" : " | ") + one;
    return all;
  }

  std::map<QString, std::pair<TkboUserDataSet*, std::vector<Variant>>> fields;
};
