// The yield functions of the render driver's software renders. Each has the
// scene API's yield signature; the data is the address of a variable that
// holds the Set-Up window's cancel-render button (or null), and the two
// progress values are ignored. Each does nothing when its data is null.
#pragma once

// Interrupts when the halt keys are held or Caps Lock is down.
void renYielderWithCaps(void* data, int progress, int total);
// Interrupts when the halt keys are held; otherwise lets the toolkit process
// events with the button's window.
void renYielderNoCaps(void* data, int progress, int total);
// Interrupts when the halt keys are held.
void renYielderNoCapsNoProcess(void* data, int progress, int total);
