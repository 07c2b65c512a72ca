// The sample prepared reports of tests/data/kbv: each is written through the
// store's writing protocol from a template built in code, as a report run
// writes it, and saved with the store's own file writer.
#pragma once

#include <QString>
#include <QStringList>

// The file names ("invoice.kbv" ...) the generator writes.
QStringList KbvSampleNames();
// Writes every sample into Folder; raises on failure.
void WriteKbvSamples(const QString& folder);
