#include "engine/platform/ftp_download.h"

#include <curl/curl.h>

#include <memory>

namespace zor {
namespace {

struct Transfer {
  const DownloadRequest& Request;
  std::string Bytes;
  bool TooLong = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer.Bytes.size() + bytes > transfer.Request.MostBytes) {
    transfer.TooLong = true;
    return 0;  // which ends the transfer with an error
  }
  transfer.Bytes.append(data, bytes);
  return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto& transfer = *static_cast<Transfer*>(user);
  return !transfer.Request.KeepGoing || transfer.Request.KeepGoing() ? 0 : 1;
}

bool IsFtp(const std::string& url) { return url.starts_with("ftp://") || url.starts_with("ftps://"); }

}  // namespace

DownloadResult DownloadFile(const DownloadRequest& request) {
  if (!IsFtp(request.Url)) return {.Error = "not an ftp:// or ftps:// address"};
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return {.Error = "the transfer library did not start"};
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return {.Error = "the transfer library did not start"};

  Transfer transfer{request};
  char error[CURL_ERROR_SIZE] = "";
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, request.Url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "ftp,ftps");
  curl_easy_setopt(handle, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
  curl_easy_setopt(handle, CURLOPT_FTP_USE_EPSV, 1L);  // passive
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // The connection includes the server's greeting; a server that never greets ends at the first time-out.
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.TimeOutMs));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 2L * request.TimeOutMs);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);

  const CURLcode code = curl_easy_perform(handle);
  if (code != CURLE_OK) {
    return {.Error =
                transfer.TooLong ? "the file is too long" : (error[0] ? error : curl_easy_strerror(code))};
  }
  return {.Succeeded = true, .Bytes = std::move(transfer.Bytes)};
}

}  // namespace zor
