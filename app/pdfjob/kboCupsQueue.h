// What CUPS tells of a queue, for both printer backends.
#pragma once

#include <QString>

// Where the queue Printer ("queue" or "queue/instance") prints, as CUPS
// reports it: its location when it has one, else its device; empty when
// CUPS knows neither.
QString kboCupsQueueWhere(const QString& printer);
