#pragma once

// The Qt application that a desktop benchmark runs in, off-screen, made once for the whole benchmark program;
// and the program's globals, read from the folder that the benchmark stands in, beside the program.

#include <QApplication>

#include "engine/documents/startup.h"
#include "engine/platform/files.h"

namespace zor {

inline QApplication& OffscreenApplication() {
  static QApplication* const application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int count = 1;
    static char name[] = "zor";
    static char* arguments[] = {name, nullptr};
    return new QApplication(count, arguments);  // lives as long as the process: Qt is not started twice
  }();
  return *application;
}

inline QApplication& StartOffscreenProgram() {
  QApplication& application = OffscreenApplication();
  InitGlobals(ExecutablePath().parent_path());
  return application;
}

}  // namespace zor
