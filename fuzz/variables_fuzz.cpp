// A variables file ("kbw") from outside bytes, then written back.
#include "fuzz/kboFuzz.h"
#include "model/data/kboVariables.h"
#include "platform/io/kboStreams.h"
#include "platform/kernel/kboStringList.h"

KBO_FUZZ_TARGET(variables, data, size) {
  kbofuzz::Start();
  TkboVariables variables;
  try {
    TMemoryStream source(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    variables.LoadFromStream(source);
    TStringList categories;
    variables.GetCategoriesList(categories);
    TStringList names;
    for (int i = 0; i < categories.Count(); ++i) variables.GetVariablesList(categories[i], names);
    TMemoryStream out;
    // Saving runs only if the load and both listings raised nothing; the bytes written are
    // dropped, not compared with the input.
    variables.SaveToStream(out);
  } catch (const Exception&) {
  }
  // An Exception from reading, listing or saving ends here as a normal run.
  return 0;
}
