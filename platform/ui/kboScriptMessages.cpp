/*
 * Holds the one TzqScriptMessages object, built on the first call.
 */
#include "platform/ui/kboScriptMessages.h"

TzqScriptMessages& zqScriptMessages() {
  static TzqScriptMessages messages;
  return messages;
}
