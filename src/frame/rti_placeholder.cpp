/*
 * Defines the one time base object; init and interrupt_loop return at once.
 */
#include "frame/rti.h"
RTI rti;
void RTI::init() {}
void RTI::interrupt_loop() {}
