#pragma once

// Keyboard polling for long computations. The codes returned are those of
// the polled keys: i 105, c 99, s 115, F12 123, F11 122, F10 121, y 121,
// n 110, q 113, a 97, r 114, b 98, g 103, space 32, Esc 27 (F10 and y share
// 121). A key counts as pressed when it is down or was pressed since its
// previous query.

// The first pressed key in the order above, 0 when none; never waits.
int PollKey();
// Waits until s, y, n, q, a, r, b, g or space is pressed, then 0.2 s more,
// and returns its code.
int WaitForKey();
// Polls n times so that keys pressed earlier do not stop a new loop.
void FlushKeys(int n);
// Spins until at least the given number of seconds has passed.
void BusyWait(double seconds);
