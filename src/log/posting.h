// The work that the flight log hands out for one record: the entry form, or, while a posting
// run is under way, the posting itself.
#pragma once

namespace wb::log {

// POSTED: marks the current FLIGHTS record posted ("Y") and writes it. ACTION stays as it is.
void POSTED();

// ADDDATA_: in a change run (ACTION 2) while WORKMODE is "POSTED" it posts the current record;
// otherwise it calls the entry form (ACTION says what it does: 1 add, 2 change, 3 delete; the
// form sets ACTION to 0 when it saved).
void ADDDATA_();

}  // namespace wb::log
