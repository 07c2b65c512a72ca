// Format for texts that come from resources: a language file is data, and a
// translated text may hold placeholders that do not suit the arguments.
#pragma once

#include <QString>
#include <initializer_list>

#include "platform/values/kboVariant.h"

// Text formatted with Args; when its placeholders do not suit them (one
// missing, one too many, one of the wrong kind, a broken one), the text as
// it stands. Never reads an argument that was not given.
QString kboSafeFormat(const QString& text, std::initializer_list<Variant> args);
// The same for the resource text of Key.
QString kboSafeFormatRes(const QString& key, std::initializer_list<Variant> args);
