/*
 * Forwards each poll to the machine layer and buffers nothing here.
 */
#include "ui/keyboard.h"

#include "machine/machine.h"

uint8_t PollKey() { return machine::ConsoleInput(); }
