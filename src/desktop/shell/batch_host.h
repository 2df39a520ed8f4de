#pragma once

#include "engine/core/host.h"

namespace zor {

// The host of a batch run. It asks nothing; messages go to the macro log and to standard error. The
// clipboard is the run's own.
class BatchHost : public Host {
 public:
  // It is the engine's host for as long as it lives.
  BatchHost() { SetHost(this); }
  ~BatchHost() override { SetHost(nullptr); }

  void WriteLog(std::string_view line) override;
  // Only before the run has begun, while a distributable program reads itself.
  Answer ShowMessage(const MessageRequest& request) override;
  // Nobody can type it: the program ends as when the password is cancelled.
  std::optional<std::string> AskStartPassword() override;
  std::optional<std::string> ClipboardText() override;
  bool SetClipboardText(std::string_view text) override;
  void SettingsChanged() override;
  // The windows exist unseen and take the document's layout, so that they answer as on the desktop. They
  // are made when a line first needs one (MakeWindowsOnDemand).
  void ShowWindow(ChildWindowTag tag) override;
  void HideWindow(ChildWindowTag tag) override;
  bool IsWindowShown(ChildWindowTag tag) override;
  bool WindowExists(ChildWindowTag tag) override;
};

}  // namespace zor
