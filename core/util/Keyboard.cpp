/*
 * Turns key states from the platform services into key codes. A poll pumps first, then walks a
 * table and stops at the first pressed key, so table order is priority.
 */
#include "core/util/Keyboard.h"

#include "platform/Keys.h"
#include "platform/Services.h"

namespace {
struct PolledKey {
  int keyCode;
  int result;
};

constexpr PolledKey kPolledKeys[] = {
    {Keys::Letter('i'), 105}, {Keys::Letter('c'), 99},  {Keys::Letter('s'), 115}, {Keys::F12, 123},
    {Keys::F11, 122},         {Keys::F10, 121},         {Keys::Letter('y'), 121}, {Keys::Letter('n'), 110},
    {Keys::Letter('q'), 113}, {Keys::Letter('a'), 97},  {Keys::Letter('r'), 114}, {Keys::Letter('b'), 98},
    {Keys::Letter('g'), 103}, {Keys::Space, 32},        {Keys::Escape, 27},
};

// i, c, the function keys and Escape are not here, so WaitForKey keeps waiting when they are
// pressed.
constexpr PolledKey kAwaitedKeys[] = {
    {Keys::Letter('y'), 121}, {Keys::Letter('n'), 110}, {Keys::Letter('q'), 113},
    {Keys::Letter('a'), 97},  {Keys::Letter('r'), 114}, {Keys::Letter('b'), 98},
    {Keys::Letter('g'), 103}, {Keys::Space, 32},        {Keys::Letter('s'), 115},
};

int Answer(int result) {
  BusyWait(0.2);
  return result;
}
}  // namespace

int PollKey() {
  Services& services = GetServices();
  // The pump lets the window repaint during the run and latches the presses
  // that the key state reports.
  services.Pump();
  for (const PolledKey& key : kPolledKeys) {
    if (services.KeyState(key.keyCode)) return key.result;
  }
  return 0;
}

int WaitForKey() {
  Services& services = GetServices();
  services.Pump();
  // s stands last in the table, so this test lets an s that is already pressed win over the
  // others.
  if (services.KeyState(Keys::Letter('s'))) return Answer(115);
  for (;;) {
    services.Pump();
    for (const PolledKey& key : kAwaitedKeys) {
      if (services.KeyState(key.keyCode)) return Answer(key.result);
    }
  }
}

// A poll ends at its first hit and leaves the later keys unqueried, so earlier presses of i, c and
// s take three rounds to clear.
void FlushKeys(int n) {
  for (int i = 0; i < n; ++i) PollKey();
}

void BusyWait(double seconds) {
  Services& services = GetServices();
  const double start = services.MonotonicSeconds();
  while (services.MonotonicSeconds() - start < seconds) services.Pump();
}
