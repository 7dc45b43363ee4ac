/*
 * Reports each messenger's construction and destruction to a shared live count.
 */
#include "sprites/Messenger.h"

#include "common/LiveCount.h"

Messenger::Messenger() {
    LiveCount<Messenger>::created();
}

Messenger::~Messenger() {
    LiveCount<Messenger>::destroyed();
}
