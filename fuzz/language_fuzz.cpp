// A language file ("kbz") from outside bytes, read into a resource manager
// of its own, then looked up.
#include "fuzz/kboFuzz.h"
#include "model/util/kboRes.h"
#include "platform/io/kboStreams.h"

KBO_FUZZ_TARGET(language, data, size) {
  kbofuzz::Start();
  TkboResources resources{QString()};
  try {
    TMemoryStream source(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    resources.LoadFromStream(source);
    resources.Get(QStringLiteral("200"));
    resources.Get(QStringLiteral("!"));
  } catch (const Exception&) {
  }
  // The script texts are shared; put the built-in ones back for the next input.
  kboResources().UpdateScriptErrorTexts();
  return 0;
}
