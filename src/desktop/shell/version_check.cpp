/*
 * Downloads a version file, compares the version in it with kVersionText and, when they differ,
 * leads the user to the page of the new one. A failure to download or store the file goes through
 * ReportUnreachable, whose flag makes later checks in the same run return at once.
 */
#include "desktop/shell/version_check.h"

#include <QApplication>

#include "desktop/shell/document_commands.h"
#include "desktop/toolkit/text.h"
#include "engine/core/errors.h"
#include "engine/core/notify.h"
#include "engine/core/run_state.h"
#include "engine/core/settings.h"
#include "engine/documents/update_check.h"
#include "engine/platform/ftp_download.h"
#include "engine/platform/process.h"

namespace zor {
namespace {

// The server may be written with or without a final slash: "a" and "a/" give the same address.
std::string VersionFileAddress(std::string server) {
  if (!server.ends_with('/')) server += '/';
  return server + std::string(kVersionFile);
}

// The server could not be reached: this run asks it no more.
void ReportUnreachable() {
  g_update.ServerReachable = false;
  g_error.ErrorHelpContext = 0;
  ShowMessageBox(MessageText(Msg::UpdateServerUnreachable));
}

}  // namespace

void ZORVersionCheck1Click() {
  const UpdateSettings& settings = g_update.Settings;
  if (g_mode.DistributableMode || !g_folders.ProgramFolderWritable || !g_update.ServerReachable ||
      settings.TimeOut <= 0)
    return;
  // A failed download must never be compared with what an earlier one left.
  const Path local = g_folders.ProgramFolder / kVersionFile;
  // Taking an error code keeps remove from throwing, and its result does not matter here.
  std::error_code ignored;
  std::filesystem::remove(local, ignored);
  if (settings.Server.empty()) return ReportUnreachable();

  const DownloadResult download = DownloadFile(
      {.Url = VersionFileAddress(settings.Server), .TimeOutMs = settings.TimeOut, .KeepGoing = [] {
         // Lets the windows repaint while the download runs but holds back clicks and keys, so
         // that the user starts no command inside it. Returning true lets the download go on.
         QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
         return true;
       }});
  if (!download.Succeeded || ReplaceFile(local, download.Bytes) != IOError::None) return ReportUnreachable();

  const std::optional<std::string> newest = NewestVersionIn(download.Bytes);
  if (!newest) return;
  g_error.ErrorHelpContext = 0;
  if (*newest == kVersionText) {
    ShowMessageBox(MessageText(Msg::VersionIsCurrent, *newest), MessageKind::Information);
    return;
  }
  const std::string& page = settings.PageOfNewVersion();
  if (page.empty()) {
    ShowMessageBox(MessageText(Msg::NewVersionAvailable, *newest), MessageKind::Information);
    return;
  }
  if (ShowMessageBox(MessageText(Msg::DownloadUpdateQuestion, *newest), MessageKind::InformationYesNo) !=
      Answer::Yes)
    return;
  // A changed document has to be saved first. The flag is tested again after the save, so that the
  // program is left only once the document counts as unchanged.
  if (!g_document.DocumentUnchanged && (!Save1Click() || !g_document.DocumentUnchanged)) return;
  OpenWithDesktop(page);
  Exit1Click();
}

}  // namespace zor
