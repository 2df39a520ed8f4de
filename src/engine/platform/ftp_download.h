#pragma once

// Fetching one small file from an FTP server (ftp:// or ftps://, passive), for the version check.

#include <functional>
#include <string>

namespace zor {

struct DownloadRequest {
  std::string Url;
  int TimeOutMs = 5000;  // for connecting, and again for the transfer
  size_t MostBytes = size_t{64} << 10;
  // Called while the transfer waits, so that the windows can repaint. False stops it.
  std::function<bool()> KeepGoing;
};

struct DownloadResult {
  bool Succeeded = false;
  std::string Bytes;
  std::string Error;  // why it failed, for the log
};

// The login is anonymous; the user's ~/.netrc is never read. Other schemes than ftp and ftps are refused.
DownloadResult DownloadFile(const DownloadRequest& request);

}  // namespace zor
