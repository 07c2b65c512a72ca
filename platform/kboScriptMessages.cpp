/*
 * Gives all callers one shared messages object, built on first use.
 */
#include "platform/kboScriptMessages.h"

TzqScriptMessages& zqScriptMessages() {
  static TzqScriptMessages messages;
  return messages;
}
