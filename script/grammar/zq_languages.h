// The four languages built into the script engine.
#pragma once

// Registers "PascalScript", "C++Script", "BasicScript" and "JScript", in this
// order, with their grammar texts compiled into the library.
void zqRegisterBuiltInLanguages();
