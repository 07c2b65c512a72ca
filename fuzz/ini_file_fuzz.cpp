// Settings-file text, as a script's ini file or a user's settings hold it:
// every value reads, and written back into the file reads the same without
// adding a section or a key.
#include <cstdlib>

#include "fuzz/kboFuzz.h"
#include "platform/io/kboIniFile.h"
#include "platform/kernel/kboStringList.h"

KBO_FUZZ_TARGET(ini_file, data, size) {
  kbofuzz::Start();
  kbofuzz::Input input(data, size);
  TMemIniFile ini;
  ini.SetText(input.RestText());
  TStringList sections, keys, after;
  ini.ReadSections(sections);
  for (int s = 0; s < sections.Count(); ++s) {
    ini.ReadSection(sections[s], keys);
    for (int k = 0; k < keys.Count(); ++k) {
      const QString value = ini.ReadString(sections[s], keys[k], QString());
      ini.ReadInteger(sections[s], keys[k], 0);
      ini.ReadFloat(sections[s], keys[k], 0);
      ini.ReadDateTime(sections[s], keys[k], 0);
      ini.ReadBinary(sections[s], keys[k]);
      TMemIniFile copy;
      copy.SetText(ini.Text());
      try {
        copy.WriteString(sections[s], keys[k], value + QStringLiteral("\n[x]\n") + value);
      } catch (const EIniFileError&) {
        continue;  // a name with a line break of its own ("\r" inside a line)
      }
      TMemIniFile again;
      again.SetText(copy.Text());
      again.ReadSections(after);
      if (again.ReadString(sections[s], keys[k], QString()) != value + QStringLiteral("\n[x]\n") + value ||
          after.Count() != sections.Count())
        std::abort();
    }
  }
  return 0;
}
