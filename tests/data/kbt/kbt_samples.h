// The sample report templates of tests/data/kbt, built in code and saved by
// the report itself: a list, a master/detail report, groups with totals, a
// report with a dialog page, one behind a password ("Kobalo 5"), one stored
// compressed, and a parent template (inherit_parent.kbt) with two children
// and a grandchild, written in that order.
#pragma once

#include <QString>
#include <QStringList>

// The file names ("list.kbt" ...) the generator writes.
QStringList KbtSampleNames();
// Writes every sample into Folder; raises on failure.
void WriteKbtSamples(const QString& folder);
