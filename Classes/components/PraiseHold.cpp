/*
 * An accepted request starts both timers at once, so the hold counts from the request, not from
 * the line.
 */
#include "components/PraiseHold.h"

bool PraiseHold::request() {
  if (busy_) return false;
  busy_ = true;
  picker_.once(pickerDelay_);
  clearer_.once(hold_);
  return true;
}
