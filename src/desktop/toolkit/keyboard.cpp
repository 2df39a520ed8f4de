#include "desktop/toolkit/keyboard.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#include "engine/platform/shared_library.h"

namespace zor {
namespace {

constexpr unsigned long kCapsLockSymbol = 0xFFE5;  // XK_Caps_Lock of X11's keysymdef.h
constexpr int kPress = 1, kRelease = 0;

// The few functions of the X11 client library and its test extension that a key press takes. Both are
// loaded when Caps Lock is first pressed: the program otherwise talks to the display through Qt alone.
struct KeyPresser {
  SharedLibrary Client = SharedLibrary::OfTheSystem("libX11.so.6");
  SharedLibrary Test = SharedLibrary::OfTheSystem("libXtst.so.6");
  unsigned char (*KeysymToKeycode)(Display*, unsigned long) =
      Client.FindFunction<unsigned char(Display*, unsigned long)>("XKeysymToKeycode");
  int (*Flush)(Display*) = Client.FindFunction<int(Display*)>("XFlush");
  int (*FakeKeyEvent)(Display*, unsigned, int, unsigned long) =
      Test.FindFunction<int(Display*, unsigned, int, unsigned long)>("XTestFakeKeyEvent");

  bool IsComplete() const { return KeysymToKeycode && Flush && FakeKeyEvent; }
};

}  // namespace

bool ToggleCapsLock() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return false;
  static const KeyPresser presser;
  if (!presser.IsComplete()) return false;
  const unsigned char key = presser.KeysymToKeycode(display, kCapsLockSymbol);
  if (key == 0) return false;
  presser.FakeKeyEvent(display, key, kPress, 0);
  presser.FakeKeyEvent(display, key, kRelease, 0);
  presser.Flush(display);
  return true;
}

}  // namespace zor
