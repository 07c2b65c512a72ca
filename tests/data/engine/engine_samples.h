// The engine's corpus of templates (tests/data/engine): each one is built in
// code and saved as NAME.kbt, then loaded back as a user opens it, given its
// records from memory and prepared by the engine; what it prepared is saved
// as NAME.kbv, the expected output the engine tests compare a new run with.
#pragma once

#include <QString>
#include <QStringList>

class TkboReport;

// The names of the templates, without their extensions.
QStringList EngineSampleNames();
// Writes every template and its prepared pages into Folder; raises on
// failure.
void WriteEngineSamples(const QString& folder);
// Writes the template of that name to FileName.
void WriteEngineTemplate(const QString& name, const QString& fileName);
// Gives the report's user datasets their records at the start of each
// preparation, made from the dataset's name, the field and the record
// number, as a host program fills them from memory.
void FillSampleData(TkboReport* report);
// Loads the template, fills its data and prepares it into the report's
// prepared pages; the result of the preparation. Dialog pages are accepted.
bool PrepareEngineSample(TkboReport* report, const QString& templateFile);
