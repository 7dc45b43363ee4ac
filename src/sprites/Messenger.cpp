#include "sprites/Messenger.h"

Messenger::Messenger() = default;

Messenger::~Messenger() = default;
