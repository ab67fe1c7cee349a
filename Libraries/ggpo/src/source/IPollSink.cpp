/*
 * Gives each hook a body that votes to continue, so a sink overrides only the turns it wants.
 */
#include "Libraries/ggpo/src/source/IPollSink.h"

#include "morvane/poison_clock.h"

namespace ggpo {

bool IPollSink::OnHandlePoll(void*) {
    return true;
}

bool IPollSink::OnMsgPoll(void*) {
    return true;
}

bool IPollSink::OnPeriodicPoll(void*, int) {
    return true;
}

bool IPollSink::OnLoopPoll(void*) {
    return true;
}

}  // namespace ggpo
