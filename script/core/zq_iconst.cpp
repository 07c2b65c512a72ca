/*
 * Holds the one message table, built on the first call.
 */
#include "script/core/zq_iconst.h"

TzqScriptMessages& zqScriptMessages() {
  static TzqScriptMessages messages;
  return messages;
}
