// The bases of database datasets, connections and the components through
// which database units register.
#include "model/data/kboDataSet.h"
#include "model/report/kboReport.h"
#include "platform/kernel/kboClassBuilder.h"

KBO_CLASS_INFO(TkboCustomDBDataSet, c) {
  using D = TkboCustomDBDataSet;
  c.publish("CloseDataSource");
  c.prop("FieldAliases", &D::FieldAliases, &D::SetFieldAliases);
  c.publish("OpenDataSource");
  c.method("OnClose", "TNotifyEvent");
  c.method("OnOpen", "TNotifyEvent");
}

KBO_CLASS_INFO(TkboCustomDatabase, c) {}
KBO_CLASS_INFO(TkboDBComponents, c) {}

namespace {
// Looks Key up in the "Field=Alias" lines: by the alias part, answering the
// field, or by the field part, answering the alias. Key itself when no line
// matches; a line without "=" has neither part.
QString MapAlias(const TStrings& aliases, const QString& key, bool byAlias) {
  for (int i = 0; i < aliases.Count(); ++i) {
    const QString line = aliases.Get(i);
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    const QString field = line.left(eq), alias = line.mid(eq + 1);
    if (kboSameDataName(byAlias ? alias : field, key)) return byAlias ? field : alias;
  }
  return key;
}
}  // namespace

QString TkboCustomDBDataSet::ConvertAlias(const QString& alias) const {
  return MapAlias(*FFieldAliases, alias, true);
}

QString TkboCustomDBDataSet::GetAlias(const QString& fieldName) const {
  return MapAlias(*FFieldAliases, fieldName, false);
}

int TkboCustomDBDataSet::FieldsCount() {
  TStringList fields;
  GetFieldList(fields);
  return fields.Count();
}

void TkboCustomDatabase::DoBeforeConnect(bool& connected) {
  TkboReport* report = Report();
  if (report && report->OnBeforeConnect) report->OnBeforeConnect(this, connected);
}

void TkboCustomDatabase::DoAfterDisconnect() {
  TkboReport* report = Report();
  if (report && report->OnAfterDisconnect) report->OnAfterDisconnect(this);
}
